// The host's two figures:
//   1. hand-off: a later start of the program that hands a link to the running instance, against
//      a bare socket client (handoff_client) sending the same link: wall time;
//   2. start to first frame: the program from its start to the picture of its first frame
//      (--screenshot, delay 0, a fresh data root each run), against a minimal Qt Quick Material
//      window doing the same (minimal_window): wall time, CPU time (user + system, all threads)
//      and peak memory (RSS), read when the picture is written.
// Program and reference alternate within one run; each figure is the median with min and max.
//   host_bench [runs] [program]     (default 5 and the build's program; uses QT_QPA_PLATFORM,
//                                    offscreen when unset)
#include "bench_support.h"
#include "single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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
    if (written) {
        const double wall = double(timer.nsecsElapsed()) / 1e6;
        kill(pid, SIGSTOP);
        cost.cpuMs = cpuMsSoFar(pid);
        cost.peakMiB = statusKb(pid, "VmHWM:") / 1024.0;
        kill(pid, SIGCONT);
        if (cost.cpuMs >= 0 && cost.peakMiB >= 0)
            cost.wallMs = wall;
    }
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

}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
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
