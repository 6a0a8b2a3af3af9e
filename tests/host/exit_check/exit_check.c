// Put into the real program by the quit test (LD_PRELOAD). It notes each thread that opens the
// error log ("error_log.txt"), and as the process ends (its exit handlers run) it says on the
// standard error whether one of them still runs, in one line:
//   "exit check: no thread that opened the error log runs"
//   "exit check: a thread that opened the error log still runs (thread <id>)"
// On a second line it says whether a thread of a box or of a database still runs then:
//   "exit check: no box or database thread runs"
//   "exit check: a box or database thread still runs (<name>)"
// It takes itself out of the environment, so that the program's own children run without it.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

enum { kMostOpeners = 64 };

struct Opener
{
    pid_t thread;
    unsigned long long start; // the thread's start time, so that a later thread of the same id differs
};

static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static struct Opener g_openers[kMostOpeners];
static int g_count = 0;

// The start time of a thread of this process (in clock ticks since boot); 0 when it has ended.
static unsigned long long startOf(pid_t thread)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/self/task/%d/stat", (int)thread);
    const int fd = (int)syscall(SYS_openat, AT_FDCWD, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[1024];
    const ssize_t size = read(fd, text, sizeof text - 1);
    close(fd);
    if (size <= 0)
        return 0;
    text[size] = '\0';
    // The fields after the name (which may hold spaces) begin with the third; the start is the 22nd.
    const char *field = strrchr(text, ')');
    for (int number = 2; field && number < 22; ++number) {
        field = strchr(field + 1, ' ');
    }
    return field ? strtoull(field + 1, NULL, 10) : 0;
}

static int isErrorLog(const char *path)
{
    static const char name[] = "/error_log.txt";
    const size_t length = path ? strlen(path) : 0;
    return length >= sizeof name - 1 && strcmp(path + length - (sizeof name - 1), name) == 0;
}

static void note(const char *path)
{
    if (!isErrorLog(path))
        return;
    const pid_t self = (pid_t)syscall(SYS_gettid);
    const unsigned long long start = startOf(self);
    pthread_mutex_lock(&g_lock);
    int known = 0;
    for (int i = 0; i < g_count; ++i)
        known = known || (g_openers[i].thread == self && g_openers[i].start == start);
    if (!known && g_count < kMostOpeners)
        g_openers[g_count++] = (struct Opener) { self, start };
    pthread_mutex_unlock(&g_lock);
}

typedef int (*Open)(const char *, int, ...);
typedef int (*OpenAt)(int, const char *, int, ...);

// The next definition of the function, looked up once.
static void *next(void **slot, const char *name)
{
    void *found = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
    if (!found) {
        found = dlsym(RTLD_NEXT, name);
        __atomic_store_n(slot, found, __ATOMIC_RELEASE);
    }
    return found;
}

// The mode argument, which is there only when the flags make a file.
#define MODE_OF(flags, mode)                                                                                           \
    mode_t mode = 0;                                                                                                   \
    if (((flags)&O_CREAT) || ((flags)&O_TMPFILE) == O_TMPFILE) {                                                       \
        va_list arguments;                                                                                             \
        va_start(arguments, flags);                                                                                    \
        mode = va_arg(arguments, mode_t);                                                                              \
        va_end(arguments);                                                                                             \
    }

int open(const char *path, int flags, ...)
{
    static void *slot = NULL;
    const Open real = (Open)next(&slot, "open");
    MODE_OF(flags, mode)
    note(path);
    return real(path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    static void *slot = NULL;
    const Open real = (Open)next(&slot, "open64");
    MODE_OF(flags, mode)
    note(path);
    return real(path, flags, mode);
}

int openat(int folder, const char *path, int flags, ...)
{
    static void *slot = NULL;
    const OpenAt real = (OpenAt)next(&slot, "openat");
    MODE_OF(flags, mode)
    note(path);
    return real(folder, path, flags, mode);
}

int openat64(int folder, const char *path, int flags, ...)
{
    static void *slot = NULL;
    const OpenAt real = (OpenAt)next(&slot, "openat64");
    MODE_OF(flags, mode)
    note(path);
    return real(folder, path, flags, mode);
}

// The name of a thread of this process that serves a box ("box") or a database ("sql-worker-<n>")
// and still runs, into name; whether there is one.
static int storeThreadRuns(char *name, size_t size)
{
    DIR *tasks = opendir("/proc/self/task");
    if (!tasks)
        return 0;
    int found = 0;
    const struct dirent *task;
    while (!found && (task = readdir(tasks)) != NULL) {
        if (task->d_name[0] == '.')
            continue;
        char path[300];
        snprintf(path, sizeof path, "/proc/self/task/%s/comm", task->d_name);
        const int fd = (int)syscall(SYS_openat, AT_FDCWD, path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char comm[64];
        const ssize_t length = read(fd, comm, sizeof comm - 1);
        close(fd);
        if (length <= 0)
            continue;
        comm[length] = '\0';
        comm[strcspn(comm, "\n")] = '\0';
        if (strcmp(comm, "box") == 0 || strncmp(comm, "sql-worker-", 11) == 0) {
            snprintf(name, size, "%s", comm);
            found = 1;
        }
    }
    closedir(tasks);
    return found;
}

__attribute__((constructor)) static void leaveTheEnvironment(void)
{
    unsetenv("LD_PRELOAD");
}

__attribute__((destructor)) static void checkAtExit(void)
{
    const pid_t self = (pid_t)syscall(SYS_gettid);
    char line[320];
    snprintf(line, sizeof line, "exit check: no thread that opened the error log runs\n");
    pthread_mutex_lock(&g_lock);
    for (int i = 0; i < g_count; ++i) {
        const struct Opener opener = g_openers[i];
        if (opener.thread != self && opener.start != 0 && startOf(opener.thread) == opener.start)
            snprintf(line, sizeof line, "exit check: a thread that opened the error log still runs (thread %d)\n",
                     (int)opener.thread);
    }
    pthread_mutex_unlock(&g_lock);
    char store[64];
    char second[160];
    if (storeThreadRuns(store, sizeof store))
        snprintf(second, sizeof second, "exit check: a box or database thread still runs (%s)\n", store);
    else
        snprintf(second, sizeof second, "exit check: no box or database thread runs\n");
    strncat(line, second, sizeof line - strlen(line) - 1);
    const ssize_t written = write(STDERR_FILENO, line, strlen(line));
    (void)written;
}
