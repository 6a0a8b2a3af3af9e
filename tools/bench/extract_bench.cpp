// Time to extract one subject zip with ExtractZipFile (entry by entry, staging folder, move in)
// against the unzip program writing the same zip straight into a folder.
//   extract_bench <zip, or a folder whose largest zip is taken> [runs]
// Make a large synthetic subject zip with
//   bankgen --output /tmp/bank --questions 40000 --exam-contents 1 --subjects 1
//   contentpack --source /tmp/bank --assets /tmp/bank-assets --zips /tmp/bank/zips
#include "bench_support.h"
#include "content/download/extract_zip_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::median;

// A path to a file comes back as given, whatever its extension. Otherwise the folder is searched
// with all its subfolders, and the result is empty when no *.zip is found there.
QString largestZip(const QString &path)
{
    if (QFileInfo(path).isFile())
        return path;
    QString best;
    // Starting below zero lets even a zip of 0 bytes be taken. Of two zips of equal size the first
    // one met stays.
    qint64 bestSize = -1;
    QDirIterator it(path, { QStringLiteral("*.zip") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.size() > bestSize) {
            bestSize = info.size();
            best = info.absoluteFilePath();
        }
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: extract_bench <zip or folder> [runs]\n");
        return 2;
    }
    const QString zip = largestZip(args.at(1));
    // Text that is no number reads as 0, so "abc", "0" and "-3" all give one run. The medians
    // below therefore have at least one value.
    const int runs = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 5;
    if (zip.isEmpty()) {
        std::fprintf(stderr, "extract_bench: no zip in %s\n", qPrintable(args.at(1)));
        return 2;
    }
    std::vector<double> ours;
    std::vector<double> theirs;
    qint64 files = 0;
    // Each run times both sides on the same zip, each into a new temporary folder, so neither
    // finds files from an earlier run. A failure on either side ends the bench without figures.
    for (int run = 0; run < runs; ++run) {
        {
            QTemporaryDir dir;
            QElapsedTimer timer;
            timer.start();
            try {
                ExtractZipFile::extract(zip, dir.filePath(QStringLiteral("content/3")), {}, nullptr, {});
            } catch (const std::exception &error) {
                std::fprintf(stderr, "extract_bench: ExtractZipFile failed: %s\n", error.what());
                return 1;
            }
            // The time is taken before the files are counted and before the temporary folder is
            // deleted at the end of the block, so neither is in it.
            ours.push_back(double(timer.nsecsElapsed()) / 1e6);
            // Reset in each run, so the figure printed is the count of the last run, not a sum.
            files = 0;
            QDirIterator it(dir.filePath(QStringLiteral("content/3")), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                ++files;
            }
        }
        {
            QTemporaryDir dir;
            // Made before the clock starts, as unzip creates only the last folder of its -d path.
            QDir().mkpath(dir.filePath(QStringLiteral("content")));
            QElapsedTimer timer;
            timer.start();
            // This waits for unzip to end, so its process start is part of its time. With -o it
            // never stops to ask about overwriting. A negative code means it could not be started
            // or crashed.
            const int code = QProcess::execute(QStringLiteral("unzip"),
                                               { QStringLiteral("-q"), QStringLiteral("-o"), zip, QStringLiteral("-d"),
                                                 dir.filePath(QStringLiteral("content/3")) });
            if (code != 0) {
                std::fprintf(stderr, "extract_bench: unzip failed (%d); is it installed?\n", code);
                return 1;
            }
            theirs.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    const double a = median(ours);
    const double b = median(theirs);
    std::printf("zip %s: %.1f MB, %lld files, %d runs\n", qPrintable(zip), double(QFileInfo(zip).size()) / 1e6,
                static_cast<long long>(files), runs);
    // Above 1 ExtractZipFile is the slower: 300 ms against 200 ms prints 1.50.
    std::printf("ExtractZipFile %.1f ms, unzip %.1f ms (median), ratio %.2f\n", a, b, a / b);
    return 0;
}
