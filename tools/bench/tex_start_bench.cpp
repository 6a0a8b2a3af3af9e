// What the formulas shipped with content cost each start, as their count grows: a start of the
// TeX renderer that takes in the shipped formula files the program finds (its built-in ones, at 1x
// and at 20x their formulas), each in a process of its own, against the floor of a start that makes
// the renderer and only finds the same files. Figures: CPU time (user + system, all threads) and
// peak memory (RSS) of the process, median with min and max; start and floor alternate within each
// run. Also: the first start after the files are installed (the files read once), and a page's
// first look-up of 20 shipped formulas after a start.
//   tex_start_bench [runs]       (5 runs by default)
#include "content/cipher/m_crypt.h"
#include "content/readers/file_reader.h"
#include "content/tex/tex_renderer.h"
#include "model/json/json_fields.h"
#include "support/asset_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

double msOf(const timeval &t)
{
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}

// The peak resident memory of this process in MiB (VmHWM: the getrusage figure keeps the peak of
// the process that started it).
double peakMiB()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// The child's own account, printed for the parent: CPU ms, peak MiB, page look-up µs.
int reportAndExit(double pageUs)
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.3f %.3f %.3f\n", msOf(usage.ru_utime) + msOf(usage.ru_stime), peakMiB(), pageUs);
    return 0;
}

// A child: "start <cache folder> <page formulas file> <file>..." or "floor <cache folder> <file>...".
int child(const QStringList &arguments)
{
    const bool start = arguments.value(0) == QLatin1String("start");
    const QString cache = arguments.value(1);
    TexRenderer renderer(QStringLiteral("/nonexistent/tex_svg.js"), cache);
    if (!start) {
        qint64 bytes = 0;
        for (const QString &file : arguments.mid(2))
            bytes += QFileInfo(file).size();
        return bytes > 0 ? reportAndExit(0) : 1;
    }
    QFile pageFile(arguments.value(2));
    if (!pageFile.open(QIODevice::ReadOnly))
        return 1;
    const Json page = parseJson(pageFile.readAll());
    renderer.addShippedFormulas(arguments.mid(3)).waitForFinished();
    QElapsedTimer timer;
    timer.start();
    for (const Json &tex : page) {
        if (!renderer.cached(QString::fromStdString(tex.get<std::string>())))
            return 2;
    }
    const double pageUs = double(timer.nsecsElapsed()) / 1e3;
    return reportAndExit(pageUs);
}

struct Cost
{
    double cpuMs = -1;
    double peakMiB = 0;
    double pageUs = 0;
};

Cost runChild(const QStringList &arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), QStringList { QStringLiteral("--child") } + arguments);
    Cost cost;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "a child failed (%d): %s\n", process.exitCode(),
                     process.readAllStandardError().constData());
        return cost;
    }
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() == 3) {
        cost.cpuMs = fields[0].toDouble();
        cost.peakMiB = fields[1].toDouble();
        cost.pageUs = fields[2].toDouble();
    }
    return cost;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void printFigure(const char *label, const std::vector<Cost> &runs, double Cost::*field, const char *unit)
{
    std::vector<double> values;
    for (const Cost &run : runs) {
        if (run.cpuMs >= 0)
            values.push_back(run.*field);
    }
    if (values.empty()) {
        std::printf("  %-40s failed\n", label);
        return;
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::printf("  %-40s %9.1f %-3s (%.1f-%.1f)\n", label, median(values), unit, *low, *high);
}

// The shipped formulas of the files as one object.
Json readFormulas(const QStringList &files)
{
    Json all = Json::object();
    for (const QString &file : files) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const Json json = parseJson(MCrypt::instance().decryptToUtf8(in.readAll()));
        for (auto it = json.begin(); it != json.end(); ++it)
            all[it.key()] = it.value();
    }
    return all;
}

// The formula files of a count: each sample file, its formulas copied times times under TeX that
// differs by a trailing comment (so every copy is a formula of its own).
QStringList writeScaled(const QStringList &sample, int times, const QString &folder)
{
    QDir().mkpath(folder);
    QStringList files;
    for (const QString &file : sample) {
        const Json formulas = readFormulas({ file });
        Json scaled = Json::object();
        for (auto it = formulas.begin(); it != formulas.end(); ++it) {
            scaled[it.key()] = it.value();
            for (int k = 1; k < times; ++k)
                scaled[it.key() + "%" + std::to_string(k)] = it.value();
        }
        const QString out = folder + QLatin1Char('/') + QFileInfo(file).fileName();
        QFile target(out);
        if (!target.open(QIODevice::WriteOnly))
            return {};
        target.write(MCrypt::instance().encryptData(QByteArray::fromStdString(scaled.dump())));
        files << out;
    }
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--child"))
        return child(arguments.mid(1));
    const int runs = std::max(1, arguments.value(0, QStringLiteral("5")).toInt());

    const AssetFolder assets(QCoreApplication::applicationDirPath() + QStringLiteral("/../data"));
    AssetFolder::setInstance(&assets);
    const QStringList sample =
        FileReader::formulasFilesIn(AssetFolder::filePath(QStringLiteral("assets/content/main")));
    const Json sampleFormulas = readFormulas(sample);
    if (sample.isEmpty() || sampleFormulas.empty()) {
        std::fprintf(stderr, "no shipped formulas under %s\n",
                     qPrintable(AssetFolder::filePath("assets/content/main")));
        return 1;
    }
    QTemporaryDir dir;
    // A page's formulas: 20 spread over the sample.
    Json page = Json::array();
    const int step = std::max(1, int(sampleFormulas.size()) / 20);
    int index = 0;
    for (auto it = sampleFormulas.begin(); it != sampleFormulas.end(); ++it, ++index) {
        if (index % step == 0 && page.size() < 20 && it.value().is_string()
            && !QByteArray::fromStdString(it.value().get<std::string>()).startsWith("error:"))
            page.push_back(it.key());
    }
    const QString pageFile = dir.filePath(QStringLiteral("page.json"));
    {
        QFile out(pageFile);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(QByteArray::fromStdString(page.dump()));
    }

    std::printf("tex_start_bench: %d shipped formula files, %d formulas in the sample; %d runs\n", int(sample.size()),
                int(sampleFormulas.size()), runs);
    for (const int times : { 1, 20 }) {
        const QStringList files =
            times == 1 ? sample : writeScaled(sample, times, dir.filePath(QStringLiteral("scaled-%1").arg(times)));
        const QString cache = dir.filePath(QStringLiteral("cache-%1").arg(times));
        std::vector<Cost> firsts;
        std::vector<Cost> starts;
        std::vector<Cost> floors;
        // The files are installed: the first start has read them.
        runChild(QStringList { QStringLiteral("start"), cache, pageFile } + files);
        for (int run = 0; run < runs; ++run) {
            // The first start after the files are installed: a cache folder of its own.
            firsts.push_back(
                runChild(QStringList { QStringLiteral("start"),
                                       dir.filePath(QStringLiteral("first-%1-%2").arg(times).arg(run)), pageFile }
                         + files));
            floors.push_back(runChild(QStringList { QStringLiteral("floor"), cache } + files));
            starts.push_back(runChild(QStringList { QStringLiteral("start"), cache, pageFile } + files));
        }
        std::printf("%dx the sample (%d formulas):\n", times, int(sampleFormulas.size()) * times);
        printFigure("start: CPU", starts, &Cost::cpuMs, "ms");
        printFigure("floor: CPU", floors, &Cost::cpuMs, "ms");
        printFigure("start: peak memory", starts, &Cost::peakMiB, "MiB");
        printFigure("floor: peak memory", floors, &Cost::peakMiB, "MiB");
        printFigure("start: a page's 20 formulas looked up", starts, &Cost::pageUs, "us");
        printFigure("first start after install: CPU", firsts, &Cost::cpuMs, "ms");
        printFigure("first start after install: peak memory", firsts, &Cost::peakMiB, "MiB");
    }
    return 0;
}
