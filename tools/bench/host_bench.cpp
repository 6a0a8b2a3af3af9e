// The host's two figures:
//   1. hand-off: a later start of the program that hands a link to the running instance, against
//      a bare socket client (handoff_client) sending the same link;
//   2. start to first view: the program from its start to its first frame (--screenshot, delay 0),
//      against a minimal Qt Quick Material window doing the same (minimal_window).
// Program and reference alternate within one run; each figure is the median with min and max.
//   host_bench [runs]     (default 5; uses QT_QPA_PLATFORM, offscreen when unset)
#include "bench_support.h"
#include "single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::median;

// Milliseconds from start to end of one run of the program; -1 when it fails.
double timeRun(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

// "median (min–max)" of a set of timings; a failed run (-1) is counted apart.
void printSpread(const std::vector<double> &values)
{
    std::vector<double> good;
    for (const double value : values) {
        if (value >= 0)
            good.push_back(value);
    }
    if (good.empty()) {
        std::printf("%8s %19s", "failed", "");
        return;
    }
    const auto [low, high] = std::minmax_element(good.begin(), good.end());
    std::printf("%8.1f ms (%7.1f-%7.1f)", median(good), *low, *high);
    if (good.size() < values.size())
        std::printf(" %zu failed", values.size() - good.size());
}

void report(const char *what, const std::vector<double> &ours, const char *reference, const std::vector<double> &theirs)
{
    const double b = median(theirs);
    std::printf("%-20s program ", what);
    printSpread(ours);
    std::printf("   %-14s ", reference);
    printSpread(theirs);
    std::printf("   ratio of medians %.2fx\n", b > 0 ? median(ours) / b : 0.0);
}

}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BP_DATA_ROOT"), dir.filePath(QStringLiteral("root")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString program = QStringLiteral(BP_HOST_PROGRAM);
    const QString png = dir.filePath(QStringLiteral("shot.png"));

    // 2 first (no instance may run): one warm-up each, then alternate.
    const QStringList shot { QStringLiteral("--screenshot"), png, QStringLiteral("--screenshot-delay"), QStringLiteral("0") };
    timeRun(program, shot, environment);
    timeRun(QStringLiteral(BP_MINIMAL_WINDOW), { png }, environment);
    std::vector<double> start, minimal;
    for (int i = 0; i < runs; ++i) {
        start.push_back(timeRun(program, shot, environment));
        minimal.push_back(timeRun(QStringLiteral(BP_MINIMAL_WINDOW), { png }, environment));
    }

    // 1: a running instance takes the links.
    QProcess instance;
    instance.setProcessEnvironment(environment);
    instance.setStandardOutputFile(QProcess::nullDevice());
    instance.setStandardErrorFile(QProcess::nullDevice());
    instance.start(program, {});
    SingleInstance::Paths paths;
    QString error;
    if (!SingleInstance::pathsFor(environment.value(QStringLiteral("BP_DATA_ROOT")).toLocal8Bit(), &paths, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // pathsFor read this process's XDG_RUNTIME_DIR: the socket lies in the benchmark's folder.
    const QString socket = runtime + QLatin1Char('/') + QFileInfo(QFile::decodeName(paths.socket)).fileName();
    for (int i = 0; i < 200 && !QFile::exists(socket); ++i)
        QThread::msleep(50);
    QThread::msleep(2000); // the instance's start-up has settled
    std::vector<double> handOver, bare;
    for (int i = 0; i < runs; ++i) {
        const QString link = QStringLiteral("tutorella://exam/BENCH%1").arg(i);
        handOver.push_back(timeRun(program, { link }, environment));
        bare.push_back(timeRun(QStringLiteral(BP_HANDOFF_CLIENT), { socket, link }, environment));
    }
    instance.terminate();
    instance.waitForFinished(10000);

    std::printf("%d runs each, alternating; median (min-max) (QT_QPA_PLATFORM=%s)\n", runs, qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"))));
    report("hand-off", handOver, "bare client", bare);
    report("start to first view", start, "minimal window", minimal);
    return 0;
}
