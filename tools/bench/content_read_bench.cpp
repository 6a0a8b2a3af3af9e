// Time to read and decode papers through the content readers, against the floor of deciphering
// and parsing the same bytes with no reader around them. Synthetic papers of realistic size.
//   content_read_bench [runs]
#include "bench_paper.h"
#include "bench_support.h"
#include "content/cipher/m_crypt.h"
#include "content/files/file_handler.h"
#include "content/readers/content_files.h"
#include "content/readers/file_reader_archive.h"
#include "model/json/json_fields.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using bench::wait;

// Times each call of body on its own and gives the middle time in milliseconds, so a few slow runs
// hardly move the result. An even count gives the upper middle: 30 runs take index 15, the 16th
// fastest. runs must be at least 1, or the index would fall outside the empty list.
double medianMs(int runs, const std::function<void()> &body)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        body();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, so the lower bound of 1 keeps medianMs from
    // sorting and indexing an empty list.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    QTemporaryDir dir;
    FileHandler::extractDir = dir.path();
    const QString folder = FileHandler::getCourseContentDir(3) + "questions/";
    QDir().mkpath(folder);
    // Session id and question count: paper 1 is measured alone, papers 2 to 5 together make 4 x 45
    // = 180 questions.
    const std::vector<std::pair<qint64, int>> papers { { 1, 60 }, { 2, 45 }, { 3, 45 }, { 4, 45 }, { 5, 45 } };
    qint64 bytes60 = 0;
    for (const auto &[session, count] : papers) {
        // The file closes at the end of each turn of the loop, so its bytes are flushed before
        // anything reads them.
        QFile file(folder + QStringLiteral("course_session_%1_questions.json").arg(session));
        file.open(QIODevice::WriteOnly);
        const QByteArray enciphered = MCrypt::instance().encryptData(bench::paperJson(session, count));
        if (session == 1)
            bytes60 = enciphered.size();
        file.write(enciphered);
    }
    FileReaderArchive reader(3);
    // Opens and reads the file on every call, so the floor includes the file read as well as
    // deciphering, parsing and decoding into questions.
    const auto floor = [&](qint64 session) {
        QFile file(folder + QStringLiteral("course_session_%1_questions.json").arg(session));
        file.open(QIODevice::ReadOnly);
        const Json json = parseJson(MCrypt::instance().decryptToUtf8(file.readAll()));
        return jsonfields::readValue<std::vector<Question>>(json, "questions").size();
    };

    // Dropping the decoded files inside the timed body makes every run cold, not just the first.
    const double reader60 = medianMs(runs, [&] {
        ContentFiles::contentChanged();
        wait(reader.listQuestions(1));
    });
    // Nothing is dropped here: this relies on the cold runs just before having read paper 1 last.
    const double cached60 = medianMs(runs, [&] { wait(reader.listQuestions(1)); });
    const double floor60 = medianMs(runs, [&] { floor(1); });
    // One drop per run is enough, since the four papers are different files; each wait ends before
    // the next paper starts.
    const double reader180 = medianMs(runs, [&] {
        ContentFiles::contentChanged();
        for (qint64 s = 2; s <= 5; ++s)
            wait(reader.listQuestions(s));
    });
    const double floor180 = medianMs(runs, [&] {
        for (qint64 s = 2; s <= 5; ++s)
            floor(s);
    });
    std::printf("one 60-question paper (%lld bytes enciphered), median of %d runs:\n", static_cast<long long>(bytes60),
                runs);
    std::printf("  reader, cold:            %7.2f ms\n", reader60);
    std::printf("  reader, read again:      %7.2f ms\n", cached60);
    std::printf("  floor (decipher+decode): %7.2f ms\n", floor60);
    std::printf("180 questions, four subjects of 45 (four papers):\n");
    std::printf("  reader, cold:            %7.2f ms\n", reader180);
    std::printf("  floor (decipher+decode): %7.2f ms\n", floor180);
    return 0;
}
