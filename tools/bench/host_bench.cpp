// The host's two figures:
//   1. hand-off: a later start of the program that hands a link to the running instance, against
//      a bare socket client (handoff_client) sending the same link: wall time;
//   2. start to first frame: the program from its start to the picture of its first frame
//      (--screenshot, delay 0, a fresh data root each run), against a minimal Qt Quick Material
//      window doing the same (minimal_window): wall time, CPU time (user + system, all threads)
//      and peak memory (RSS), read when the picture is written.
//   3. with --brand, under an X display (Xvfb): start to the first frame that shows the brand (the
//      splash page's logo; the minimal window's label, which is in its first frame), against the
//      minimal window: wall time and the CPU time of the whole process (all threads) at that frame,
//      both seen the same way, in the window's pixels polled from outside (neither writes a
//      picture). Like
//      with like: a first start, the program on a fresh data root (without and with the packs of
//      the shipped formulas that an earlier start kept) and the minimal window in a fresh home,
//      both with empty caches (the graphics driver's shader cache among them); and a later start,
//      the program again and again on one data root that an earlier start filled, and the minimal
//      window again and again in one home.
// Program and reference alternate within one run; each figure is the median with min and max.
//   host_bench [runs] [program]     (default 5 and the build's program; uses QT_QPA_PLATFORM,
//                                    offscreen when unset)
//   host_bench --brand [runs]       (DISPLAY names an X display; the program runs on xcb)
#include "bench_support.h"
#include "single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef BP_BENCH_XCB
#include <xcb/xcb.h>
#endif

namespace {

using bench::median;

struct Cost
{
    double wallMs = -1; // -1: the run failed
    double cpuMs = 0;
    double peakMiB = 0;
};

// The command line and environment of a program for posix_spawn.
struct Command
{
    Command(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
    {
        strings.push_back(QFile::encodeName(program).toStdString());
        for (const QString &argument : arguments)
            strings.push_back(QFile::encodeName(argument).toStdString());
        for (std::string &text : strings)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        for (const QString &variable : environment.toStringList())
            variables.push_back(variable.toLocal8Bit().toStdString());
        for (std::string &text : variables)
            envp.push_back(text.data());
        envp.push_back(nullptr);
    }
    pid_t spawn() const
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? pid : -1;
    }

    std::vector<std::string> strings;
    std::vector<char *> argv;
    std::vector<std::string> variables;
    std::vector<char *> envp;
};

double msOf(const timeval &t)
{
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}

// One run of a program to its end: its wall time (wait4's account of the child for the rest).
Cost runOnce(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    const Command command(program, arguments, environment);
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = command.spawn();
    Cost cost;
    int status = 0;
    rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return cost;
    cost.wallMs = double(timer.nsecsElapsed()) / 1e6;
    cost.cpuMs = msOf(usage.ru_utime) + msOf(usage.ru_stime);
    cost.peakMiB = double(usage.ru_maxrss) / 1024.0;
    return cost;
}

// A number after "name:" in /proc/<pid>/status, in kB.
double statusKb(pid_t pid, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(int(qstrlen(name))).trimmed().split(' ').value(0).toDouble();
    }
    return -1;
}

// User and system time of all threads so far, from /proc/<pid>/stat.
double cpuMsSoFar(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    // The fields after the command name in parentheses: utime and stime are the 12th and 13th.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// What the running process has cost so far, with the wall time given: it is stopped for the
// reading, then goes on. A failed reading is a failed run.
Cost costNow(pid_t pid, double wallMs)
{
    Cost cost;
    kill(pid, SIGSTOP);
    cost.cpuMs = cpuMsSoFar(pid);
    cost.peakMiB = statusKb(pid, "VmHWM:") / 1024.0;
    kill(pid, SIGCONT);
    if (cost.cpuMs >= 0 && cost.peakMiB >= 0)
        cost.wallMs = wallMs;
    return cost;
}

// One start that writes a picture after its first frame (to png, a name new to its folder): what
// it cost up to the moment the picture is written. The process is stopped there for the reading,
// so that nothing after the first frame (its work left for later, its exit) is counted.
Cost runToFirstFrame(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                     const QString &png)
{
    Cost cost;
    const QFileInfo picture(png);
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0
        || inotify_add_watch(watch, QFile::encodeName(picture.absolutePath()).constData(), IN_CLOSE_WRITE | IN_MOVED_TO)
            < 0)
        return cost;
    const Command command(program, arguments, environment);
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = command.spawn();
    bool written = false;
    while (pid > 0 && !written) {
        pollfd waiting { watch, POLLIN, 0 };
        if (poll(&waiting, 1, 60000) <= 0)
            break;
        alignas(inotify_event) char buffer[4096];
        const ssize_t n = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->len > 0 && QFile::decodeName(event->name) == picture.fileName())
                written = true;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    if (written)
        cost = costNow(pid, double(timer.nsecsElapsed()) / 1e6);
    close(watch);
    int status = 0;
    if (pid > 0 && (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0))
        cost.wallMs = -1;
    return cost;
}

// "median (min-max)" of one figure over the runs that did not fail.
std::vector<double> figure(const std::vector<Cost> &runs, double Cost::*field)
{
    std::vector<double> values;
    for (const Cost &run : runs) {
        if (run.wallMs >= 0)
            values.push_back(run.*field);
    }
    return values;
}

void printSpread(const std::vector<double> &values, const char *unit)
{
    if (values.empty()) {
        std::printf("%28s", "failed");
        return;
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::printf("%8.1f %-3s (%7.1f-%7.1f)", median(values), unit, *low, *high);
}

void report(const char *what, const char *unit, const std::vector<double> &ours, const char *reference,
            const std::vector<double> &theirs)
{
    const double b = median(theirs);
    std::printf("  %-12s program ", what);
    printSpread(ours, unit);
    std::printf("   %-14s ", reference);
    printSpread(theirs, unit);
    std::printf("   ratio %.2fx\n", b > 0 ? median(ours) / b : 0.0);
}

void reportFailures(const std::vector<Cost> &runs, const char *who)
{
    const auto failed = std::count_if(runs.begin(), runs.end(), [](const Cost &run) { return run.wallMs < 0; });
    if (failed > 0)
        std::printf("  %s: %lld of %zu runs failed\n", who, static_cast<long long>(failed), runs.size());
}

#ifdef BP_BENCH_XCB
// The process's shown top-level window (none while it has none).
xcb_window_t shownWindowOf(xcb_connection_t *connection, pid_t pid)
{
    const auto atom = [connection](const char *name) {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    };
    const xcb_atom_t windowPid = atom("_NET_WM_PID");
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr);
    xcb_window_t found = XCB_WINDOW_NONE;
    if (!tree)
        return found;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && found == XCB_WINDOW_NONE; ++i) {
        xcb_get_property_reply_t *property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, children[i], windowPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        const bool ours = property && xcb_get_property_value_length(property) == 4
            && *static_cast<const uint32_t *>(xcb_get_property_value(property)) == uint32_t(pid);
        free(property);
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, children[i]), nullptr);
        if (ours && attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            found = children[i];
        free(attributes);
    }
    free(tree);
    return found;
}

// The pixels (0xRRGGBB) of a rectangle of the window, empty when it cannot be read.
std::vector<uint32_t> pixels(xcb_connection_t *connection, xcb_window_t window, int x, int y, int width, int height)
{
    xcb_get_image_reply_t *image =
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(x), int16_t(y),
                                          uint16_t(width), uint16_t(height), ~0u),
                            nullptr);
    std::vector<uint32_t> values;
    if (image && xcb_get_image_data_length(image) == width * height * 4) {
        const auto *data = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image));
        for (int i = 0; i < width * height; ++i)
            values.push_back(data[i] & 0xffffff);
    }
    free(image);
    return values;
}

int channelDistance(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return most;
}

// Where a window shows its brand: a rectangle that the brand covers once it shows, and a column
// beside it, at the same rows, that shows only the background the brand is drawn on. The brand is
// seen when at least 10 pixels of the rectangle stand far from the background of their row.
struct BrandArea
{
    int x, y, width, height;
    int backgroundX;
};

bool brandSeen(const std::vector<uint32_t> &area, const std::vector<uint32_t> &background, int width)
{
    if (area.empty() || background.empty() || area.size() != background.size() * size_t(width))
        return false;
    int far = 0;
    for (size_t i = 0; i < area.size(); ++i)
        far += channelDistance(area[i], background[i / size_t(width)]) > 48 ? 1 : 0;
    return far >= 10;
}

// One start from its spawn to the first frame that shows the brand, polled from outside in its
// window's pixels over the bench's connection: wall time, and the CPU time of the whole process
// then (it is stopped for the reading, then ended). A failed run says why on the error output.
Cost runToBrand(xcb_connection_t *connection, const QString &program, const QStringList &arguments,
                const QProcessEnvironment &environment, const BrandArea &area)
{
    Cost cost;
    const Command command(program, arguments, environment);
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = command.spawn();
    xcb_window_t window = XCB_WINDOW_NONE;
    bool shown = false;
    while (pid > 0 && !shown && !xcb_connection_has_error(connection) && timer.elapsed() < 60000) {
        if (window == XCB_WINDOW_NONE)
            window = shownWindowOf(connection, pid);
        if (window != XCB_WINDOW_NONE)
            shown = brandSeen(pixels(connection, window, area.x, area.y, area.width, area.height),
                              pixels(connection, window, area.backgroundX, area.y, 1, area.height), area.width);
        if (!shown)
            usleep(2000);
    }
    if (shown)
        cost = costNow(pid, double(timer.nsecsElapsed()) / 1e6);
    const char *failure = pid <= 0             ? "it could not be started"
        : xcb_connection_has_error(connection) ? "the connection to the X server broke"
        : window == XCB_WINDOW_NONE            ? "it showed no window within 60 s"
        : !shown                               ? "its window did not show the brand within 60 s"
        : cost.wallMs < 0                      ? "its costs could not be read"
                                               : nullptr;
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            cost.wallMs = -1;
            if (!failure)
                failure = "it did not end with 0 when asked to";
        }
    }
    if (failure)
        std::fprintf(stderr, "a run of %s failed: %s\n", qPrintable(QFileInfo(program).fileName()), failure);
    return cost;
}

int brandBench(int runs)
{
    // One connection for the whole bench. An X server started without -noreset (as xvfb-run
    // starts Xvfb) resets when its last client leaves: with a connection per run, each run's end
    // left it without clients, and the next run's connection, or the program's own, could come
    // during the reset and fail, and the run with it.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot connect to the X display \"%s\"\n", qgetenv("DISPLAY").constData());
        return 1;
    }
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(dir.filePath(QStringLiteral("home")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("MESA_SHADER_CACHE_DIR"));
    const auto rooted = [&](const QString &root) {
        QProcessEnvironment withRoot = environment;
        withRoot.insert(QStringLiteral("BP_DATA_ROOT"), dir.filePath(root));
        return withRoot;
    };
    // The splash logo along a line through its middle, wide enough for the logo in a later start
    // (where the next page slides in over the splash page as the logo fades in, and the logo moves
    // left with its page), beside it the page's background right of its orb; the minimal window's
    // label along a line through its letters, beside it the window's background.
    const BrandArea logo { 380, 250, 520, 1, 200 };
    const BrandArea label { 540, 365, 200, 1, 200 };
    const QString program = QStringLiteral(BP_HOST_PROGRAM);
    const QString minimal = QStringLiteral(BP_MINIMAL_WINDOW);
    // The minimal window, in a home of its own: the one that its earlier runs filled, or a fresh
    // one. Its caches, settings and data go there, as the program's go under its data root (the
    // graphics driver takes its shader cache folder from XDG_CACHE_HOME, else from the home of the
    // user's password entry, not from HOME).
    const auto minimalRun = [&](const QString &home) {
        const QString folder = dir.filePath(home.isEmpty() ? QStringLiteral("home") : home);
        QDir().mkpath(folder);
        QProcessEnvironment inHome = environment;
        inHome.insert(QStringLiteral("HOME"), folder);
        inHome.insert(QStringLiteral("XDG_CACHE_HOME"), folder + QStringLiteral("/.cache"));
        inHome.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/.config"));
        inHome.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/.local/share"));
        return runToBrand(connection, minimal, {}, inHome, label);
    };
    // A data root whose packs an earlier start made: it ran until they were all there.
    const int files = int(QDir(QFileInfo(program).dir().filePath(QStringLiteral("data/assets/content/main/questions")))
                              .entryList({ QStringLiteral("course_*_formulas.json") }, QDir::Files)
                              .size());
    {
        QProcess packing;
        packing.setProcessEnvironment(rooted(QStringLiteral("packed")));
        packing.start(program, {});
        const QDir packs(dir.filePath(QStringLiteral("packed/appdata/brightpath_utme/tex-cache/shipped")));
        for (int i = 0; i < 1200 && int(packs.entryList({ QStringLiteral("*.pack") }, QDir::Files).size()) < files; ++i)
            QThread::msleep(100);
        packing.terminate();
        packing.waitForFinished(60000);
    }
    // The program's files and libraries read once before any run is measured; the root and the
    // home of the later starts had their first start.
    runToBrand(connection, program, {}, rooted(QStringLiteral("warm")), logo);
    runToBrand(connection, program, {}, rooted(QStringLiteral("packed")), logo);
    minimalRun({});
    std::vector<Cost> withPacks, withoutPacks, reference, later, laterReference;
    for (int i = 0; i < runs; ++i) {
        withoutPacks.push_back(runToBrand(connection, program, {}, rooted(QStringLiteral("fresh%1").arg(i)), logo));
        reference.push_back(minimalRun(QStringLiteral("home-fresh%1").arg(i)));
        later.push_back(runToBrand(connection, program, {}, rooted(QStringLiteral("packed")), logo));
        laterReference.push_back(minimalRun({}));
        // A fresh data root but for the packs.
        const QString root = QStringLiteral("fresh-packed%1").arg(i);
        const QDir from(dir.filePath(QStringLiteral("packed/appdata/brightpath_utme/tex-cache/shipped")));
        QDir().mkpath(dir.filePath(root + QStringLiteral("/appdata/brightpath_utme/tex-cache/shipped")));
        for (const QString &pack : from.entryList(QDir::Files))
            QFile::copy(from.filePath(pack),
                        dir.filePath(root + QStringLiteral("/appdata/brightpath_utme/tex-cache/shipped/") + pack));
        withPacks.push_back(runToBrand(connection, program, {}, rooted(root), logo));
    }
    std::printf("%d runs each, alternating; median (min-max) (DISPLAY=%s)\n", runs,
                qPrintable(environment.value(QStringLiteral("DISPLAY"))));
    std::printf("start to the first frame that shows the brand\n");
    std::printf(" first start: fresh data root without packs, minimal window in a fresh home\n");
    report("wall", "ms", figure(withoutPacks, &Cost::wallMs), "minimal window", figure(reference, &Cost::wallMs));
    report("CPU", "ms", figure(withoutPacks, &Cost::cpuMs), "minimal window", figure(reference, &Cost::cpuMs));
    std::printf(" first start: fresh data root with the packs an earlier start kept, minimal window in a "
                "fresh home\n");
    report("wall", "ms", figure(withPacks, &Cost::wallMs), "minimal window", figure(reference, &Cost::wallMs));
    report("CPU", "ms", figure(withPacks, &Cost::cpuMs), "minimal window", figure(reference, &Cost::cpuMs));
    std::printf(" later start: one data root an earlier start filled, minimal window in one home\n");
    report("wall", "ms", figure(later, &Cost::wallMs), "minimal window", figure(laterReference, &Cost::wallMs));
    report("CPU", "ms", figure(later, &Cost::cpuMs), "minimal window", figure(laterReference, &Cost::cpuMs));
    reportFailures(withoutPacks, "program without packs");
    reportFailures(withPacks, "program with packs");
    reportFailures(later, "program, later start");
    reportFailures(reference, "minimal window, fresh home");
    reportFailures(laterReference, "minimal window, one home");
    return 0;
}
#endif

}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--brand") == 0) {
#ifdef BP_BENCH_XCB
        return brandBench(argc > 2 ? std::max(1, atoi(argv[2])) : 5);
#else
        std::fprintf(stderr, "built without the xcb headers (libxcb1-dev)\n");
        return 1;
#endif
    }
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString program =
        argc > 2 ? QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath() : QStringLiteral(BP_HOST_PROGRAM);
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(dir.filePath(QStringLiteral("home")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BP_DATA_ROOT"), dir.filePath(QStringLiteral("root")));
    environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // 1: a running instance takes the links.
    QProcess instance;
    instance.setProcessEnvironment(environment);
    instance.setStandardOutputFile(QProcess::nullDevice());
    instance.setStandardErrorFile(QProcess::nullDevice());
    instance.start(program, {});
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    SingleInstance::Paths paths;
    QString error;
    if (!SingleInstance::pathsFor(QFile::encodeName(environment.value(QStringLiteral("BP_DATA_ROOT"))), &paths,
                                  &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString socket = QFile::decodeName(paths.socket);
    for (int i = 0; i < 200 && !QFile::exists(socket); ++i)
        QThread::msleep(50);
    QThread::msleep(2000); // the instance's start-up has settled
    std::vector<Cost> handOver, bare;
    runOnce(program, { QStringLiteral("tutorella://exam/WARM") }, environment);
    runOnce(QStringLiteral(BP_HANDOFF_CLIENT), { socket, QStringLiteral("tutorella://exam/WARM") }, environment);
    for (int i = 0; i < runs; ++i) {
        const QString link = QStringLiteral("tutorella://exam/BENCH%1").arg(i);
        handOver.push_back(runOnce(program, { link }, environment));
        bare.push_back(runOnce(QStringLiteral(BP_HANDOFF_CLIENT), { socket, link }, environment));
    }
    instance.terminate();
    instance.waitForFinished(10000);

    // 2: no instance runs; each start of the program has a data root of its own.
    const auto shot = [&](const QString &png) {
        return QStringList { QStringLiteral("--screenshot"), png, QStringLiteral("--screenshot-delay"),
                             QStringLiteral("0") };
    };
    const auto freshRoot = [&](int i) {
        QProcessEnvironment fresh = environment;
        fresh.insert(QStringLiteral("BP_DATA_ROOT"), dir.filePath(QStringLiteral("fresh%1").arg(i)));
        return fresh;
    };
    const auto picture = [&](const char *who, int i) {
        return dir.filePath(QStringLiteral("%1%2.png").arg(QLatin1String(who)).arg(i));
    };
    runToFirstFrame(program, shot(picture("program", -1)), freshRoot(-1), picture("program", -1));
    runToFirstFrame(QStringLiteral(BP_MINIMAL_WINDOW), { picture("minimal", -1) }, environment, picture("minimal", -1));
    std::vector<Cost> start, minimal;
    for (int i = 0; i < runs; ++i) {
        start.push_back(runToFirstFrame(program, shot(picture("program", i)), freshRoot(i), picture("program", i)));
        minimal.push_back(runToFirstFrame(QStringLiteral(BP_MINIMAL_WINDOW), { picture("minimal", i) }, environment,
                                          picture("minimal", i)));
    }

    std::printf("%d runs each, alternating; median (min-max) (QT_QPA_PLATFORM=%s)\n", runs,
                qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"))));
    std::printf("hand-off of a link to the running instance\n");
    report("wall", "ms", figure(handOver, &Cost::wallMs), "bare client", figure(bare, &Cost::wallMs));
    reportFailures(handOver, "program");
    reportFailures(bare, "bare client");
    std::printf("start to first frame (fresh data root)\n");
    report("wall", "ms", figure(start, &Cost::wallMs), "minimal window", figure(minimal, &Cost::wallMs));
    report("CPU", "ms", figure(start, &Cost::cpuMs), "minimal window", figure(minimal, &Cost::cpuMs));
    report("peak memory", "MiB", figure(start, &Cost::peakMiB), "minimal window", figure(minimal, &Cost::peakMiB));
    reportFailures(start, "program");
    reportFailures(minimal, "minimal window");
    return 0;
}
