// The offline search over the 20 000-question bank of bankgen (one exam content, packed by
// contentpack and extracted as a download is): the first query, which reads and scans every paper,
// against the floor of deciphering and parsing the same bytes; and later queries over the kept
// texts (goal under 50 ms). Each run of the first query starts cold (a new service, the decoded-file
// cache dropped).
//   search_bench [runs]
#include "../../tests/support/installed_readers.h"
#include "bench_support.h"
#include "bank_gen.h"
#include "content_pack.h"

#include "content/cipher/m_crypt.h"
#include "content/download/extract_zip_file.h"
#include "content/files/file_handler.h"
#include "content/readers/content_files.h"
#include "content/readers/file_reader.h"
#include "model/json/json_fields.h"
#include "model/packages/course_status.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "model/page_args/question_search_result.h"
#include "prepare/search/question_search_service.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// The same id goes into the generated bank, the target folder, each CourseStatus, the package and
// the search service. The search finds the installed files only while these agree.
const qint64 examContentId = 101;

// Runs body once and returns its wall-clock time in milliseconds: 2 500 000 ns come back as 2.5.
// Asynchronous work has to be waited for inside body, otherwise only its start is timed.
double timeMs(const std::function<void()> &body)
{
    QElapsedTimer timer;
    timer.start();
    body();
    return double(timer.nsecsElapsed()) / 1e6;
}

}

int main(int argc, char *argv[])
{
    // Has to come before QGuiApplication, which picks its platform plugin while it is constructed.
    // A platform already chosen in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, so the medians and the maximum
    // below have at least one sample.
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;

    // The bank, the assets, the zips and the extracted files all lie under this folder, which is
    // removed when main returns.
    QTemporaryDir work;
    BankGen::Options bankOptions;
    bankOptions.output = work.filePath(QStringLiteral("bank"));
    bankOptions.questions = 20000;
    bankOptions.examContents = 1;
    bankOptions.firstExamContentId = examContentId;
    BankGen bank(bankOptions);
    if (!bank.generate()) {
        std::fprintf(stderr, "search_bench: bankgen failed: %s\n", qPrintable(bank.errors().join(QLatin1Char('\n'))));
        return 1;
    }
    ContentPack pack(MCrypt::instance());
    ContentPack::Options packOptions;
    packOptions.source = bankOptions.output;
    packOptions.assets = work.filePath(QStringLiteral("assets"));
    packOptions.zips = work.filePath(QStringLiteral("zips"));
    if (!pack.build(packOptions)) {
        std::fprintf(stderr, "search_bench: contentpack failed: %s\n",
                     qPrintable(pack.errors().join(QLatin1Char('\n'))));
        return 1;
    }
    // Set before getCourseContentDir is called, so that the target lies in the temporary folder.
    FileHandler::extractDir = work.filePath(QStringLiteral("extract"));
    const QString target = FileHandler::getCourseContentDir(examContentId);
    ExamContent content;
    content.id = examContentId;
    content.exam_name = QStringLiteral("Bench");
    QDirIterator zips(packOptions.zips, { QStringLiteral("*.zip") }, QDir::Files, QDirIterator::Subdirectories);
    while (zips.hasNext()) {
        const QString zip = zips.next();
        ExtractZipFile::extract(zip, target, {}, nullptr, {});
        CourseStatus status;
        // The zip's base name must be the subject's number: 17.zip gives id 17 and course code
        // S17. A name that is not a number would give id 0.
        status.id = QFileInfo(zip).baseName().toLongLong();
        status.exam_content_id = examContentId;
        status.course_code = QStringLiteral("S%1").arg(status.id);
        status.downloaded = true;
        content.courses.push_back(status);
    }
    auto package = std::make_shared<Package>();
    package->id = 1;
    package->exam_contents = { content };
    // The lambda holds its own shared_ptr to the package, which already has its content and
    // subjects at this point.
    const InstalledActivePackage packageSource([package] { return package; });

    // The bytes the first query reads: the subjects' sessions files and the papers' question files.
    QStringList files;
    qint64 bytes = 0;
    // Without the Subdirectories flag only the files directly in the folder are seen. The path is
    // joined without a separator, so target has to end in a slash.
    QDirIterator it(target + QStringLiteral("questions"), QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        // Matches course_7_sessions.json and course_session_12_questions.json. It leaves out
        // course_7.json, and papers with "theory" in the name.
        const bool read = name.endsWith(QLatin1String("_sessions.json"))
            || (name.startsWith(QLatin1String("course_session_")) && name.endsWith(QLatin1String("_questions.json"))
                && !name.contains(QLatin1String("theory")));
        if (read) {
            files << path;
            // Sizes are those on disk, so the MB printed at the end count enciphered bytes, not
            // the JSON inside.
            bytes += QFileInfo(path).size();
        }
    }

    // A word that no question holds: the scan goes through everything.
    const QString absent = QStringLiteral("xylophonequartz");
    std::vector<double> first;
    std::vector<double> floor;
    // Takes four samples a run, one for each query, where first and floor take one: 5 runs give 20
    // later times against 5 of each of the others.
    std::vector<double> later;
    std::size_t hits = 0;
    for (int run = 0; run < runs; ++run) {
        ContentFiles::contentChanged();
        // Made after the cache is dropped and kept for the whole run, because the later queries
        // measure the texts this same service gathered during its first query.
        QuestionSearchService service(examContentId);
        // The wait is part of the timed body, so the figure runs until the hits are there and not
        // just until the search has been started.
        first.push_back(
            timeMs([&] { bench::wait(service.search(QuestionSearchContentType::questions, std::nullopt, absent)); }));
        // The floor opens and deciphers the files itself instead of going through the content
        // reader, so the decoded-file cache has no part in its time.
        floor.push_back(timeMs([&] {
            for (const QString &path : files) {
                QFile file(path);
                file.open(QIODevice::ReadOnly);
                const Json json = parseJson(MCrypt::instance().decryptToUtf8(file.readAll()));
                // A discarded value marks text that is not valid JSON. It is reported and the loop
                // goes on to the next file.
                if (json.is_discarded())
                    std::fprintf(stderr, "unreadable %s\n", qPrintable(path));
            }
        }));
        // A common word (the 60 hits come early), a phrase, a rare run of words, and no match at all.
        for (const QString &query : { QStringLiteral("energy"), QStringLiteral("pressure reaction"),
                                      QStringLiteral("harvest signal motion"), absent }) {
            std::size_t found = 0;
            later.push_back(timeMs([&] {
                found = bench::wait(service.search(QuestionSearchContentType::questions, std::nullopt, query)).size();
            }));
            // The queries are the same in each run, so their hit counts are printed once.
            if (run == 0)
                std::printf("  \"%s\": %zu hits\n", qPrintable(query), found);
            // Adds up over queries and runs alike: if one run finds 100 hits in its four queries,
            // 5 runs report 500.
            hits += found;
        }
    }
    // A median keeps one disturbed run from moving the figure. With 300 ms against a floor of 200
    // ms the ratio prints as 1.50.
    const double a = bench::median(first);
    const double b = bench::median(floor);
    std::printf("bank: %lld questions in %lld files (%.1f MB enciphered), %d runs\n",
                static_cast<long long>(bank.questionsWritten()), static_cast<long long>(files.size()),
                double(bytes) / 1e6, runs);
    std::printf("first query (reads and scans everything): %.1f ms; floor (decipher + parse the same bytes): %.1f ms; "
                "ratio %.2f\n",
                a, b, a / b);
    // The slowest is taken over the later queries of every run, so a single slow query shows here
    // even when the median hides it.
    std::printf("later queries: median %.1f ms, slowest %.1f ms (%zu hits in all)\n", bench::median(later),
                *std::max_element(later.begin(), later.end()), hits);
    return 0;
}
