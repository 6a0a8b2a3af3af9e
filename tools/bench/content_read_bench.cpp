// Time to read and decode papers through the content readers, against the floor of deciphering
// and parsing the same bytes with no reader around them. Synthetic papers of realistic size.
//   content_read_bench [runs]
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

QByteArray paper(qint64 sessionId, int questions)
{
    Json list = Json::array();
    for (int i = 1; i <= questions; ++i) {
        const std::string stem = "<p>Question " + std::to_string(i)
            + ": which of the following statements about the reaction of dilute hydrochloric acid with "
              "<b>zinc granules</b> at room temperature is correct? Consider the rate, the gas evolved "
              "and the effect of temperature on the H<sub>2</sub> produced.</p>";
        list.push_back({ { "id", sessionId * 1000 + i }, { "course_session_id", sessionId }, { "topic_id", 7000 + i % 12 },
                         { "question", stem }, { "question_no", i },
                         { "option_a", "<p>Hydrogen is evolved and the rate rises with temperature</p>" },
                         { "option_b", "<p>Chlorine is evolved and the rate falls with temperature</p>" },
                         { "option_c", "<p>No gas is evolved at all</p>" },
                         { "option_d", "<p>Oxygen is evolved and the rate does not change</p>" },
                         { "answer", "A" },
                         { "answer_meta", "<p>Zn + 2HCl &rarr; ZnCl<sub>2</sub> + H<sub>2</sub>; a higher temperature raises the rate.</p>" } });
    }
    return jsonText(list);
}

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
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    QTemporaryDir dir;
    FileHandler::extractDir = dir.path();
    const QString folder = FileHandler::getCourseContentDir(3) + "questions/";
    QDir().mkpath(folder);
    const std::vector<std::pair<qint64, int>> papers { { 1, 60 }, { 2, 45 }, { 3, 45 }, { 4, 45 }, { 5, 45 } };
    qint64 bytes60 = 0;
    for (const auto &[session, count] : papers) {
        QFile file(folder + QStringLiteral("course_session_%1_questions.json").arg(session));
        file.open(QIODevice::WriteOnly);
        const QByteArray enciphered = MCrypt::instance().encryptData(paper(session, count));
        if (session == 1)
            bytes60 = enciphered.size();
        file.write(enciphered);
    }
    FileReaderArchive reader(3);
    const auto floor = [&](qint64 session) {
        QFile file(folder + QStringLiteral("course_session_%1_questions.json").arg(session));
        file.open(QIODevice::ReadOnly);
        const Json json = parseJson(MCrypt::instance().decryptToUtf8(file.readAll()));
        return jsonfields::readValue<std::vector<Question>>(json, "questions").size();
    };

    const double reader60 = medianMs(runs, [&] { ContentFiles::contentChanged(); wait(reader.listQuestions(1)); });
    const double cached60 = medianMs(runs, [&] { wait(reader.listQuestions(1)); });
    const double floor60 = medianMs(runs, [&] { floor(1); });
    const double reader180 = medianMs(runs, [&] {
        ContentFiles::contentChanged();
        for (qint64 s = 2; s <= 5; ++s)
            wait(reader.listQuestions(s));
    });
    const double floor180 = medianMs(runs, [&] {
        for (qint64 s = 2; s <= 5; ++s)
            floor(s);
    });
    std::printf("one 60-question paper (%lld bytes enciphered), median of %d runs:\n", static_cast<long long>(bytes60), runs);
    std::printf("  reader, cold:            %7.2f ms\n", reader60);
    std::printf("  reader, read again:      %7.2f ms\n", cached60);
    std::printf("  floor (decipher+decode): %7.2f ms\n", floor60);
    std::printf("180 questions, four subjects of 45 (four papers):\n");
    std::printf("  reader, cold:            %7.2f ms\n", reader180);
    std::printf("  floor (decipher+decode): %7.2f ms\n", floor180);
    return 0;
}
