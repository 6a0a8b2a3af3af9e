// The Speed CBT Challenge's Exam Rush draw (50 questions from every paper of one subject, through
// the question service and the content reader) against the floor of deciphering and parsing the
// same enciphered files (the subject's paper list and every paper) in the same run. The subject is
// a tools/bankgen subject: 10 papers of 120 questions. Every run reads cold (the decoded-file cache
// dropped). Draw and floor alternate, runs of each in a round; each round gives its ratio of
// medians, and the figure is the median of the rounds' ratios with their min and max.
//   speed_challenge_bench [runs] [rounds]
#include "bank_gen.h"
#include "bench_support.h"
#include "content/cipher/m_crypt.h"
#include "content/files/file_handler.h"
#include "content/readers/content_files.h"
#include "games/speed_cbt_challenge/speed_challenge_question_service.h"
#include "model/json/json_fields.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using bench::wait;

double elapsedMs(const std::function<void()> &body)
{
    QElapsedTimer timer;
    timer.start();
    body();
    return double(timer.nsecsElapsed()) / 1e6;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    // One synthetic subject in the content-source layout.
    QTemporaryDir source;
    BankGen::Options options;
    options.output = source.path();
    options.questions = 1200;
    options.examContents = 1;
    options.subjects = 1;
    options.papers = 10;
    BankGen generator(options);
    if (!generator.generate()) {
        std::fprintf(stderr, "bankgen: %s\n", qPrintable(generator.errors().join(QLatin1Char('\n'))));
        return 1;
    }
    const qint64 examContentId = options.firstExamContentId;
    const QString plainFolder = QStringLiteral("%1/%2/questions/").arg(source.path()).arg(examContentId);

    // The subject's files, enciphered where an installed subject keeps them.
    QTemporaryDir installed;
    FileHandler::extractDir = installed.path();
    const QString folder = FileHandler::getCourseContentDir(examContentId) + QStringLiteral("questions/");
    QDir().mkpath(folder);
    QStringList files;
    qint64 courseId = 0;
    for (const QString &name : QDir(plainFolder)
                                   .entryList({ QStringLiteral("course_*_sessions.json"),
                                                QStringLiteral("course_session_*_questions.json") })) {
        QFile out(folder + name);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(MCrypt::instance().encryptData(readAll(plainFolder + name)));
        files << folder + name;
        if (name.endsWith(QLatin1String("_sessions.json")))
            courseId = name.section(QLatin1Char('_'), 1, 1).toLongLong();
    }
    ExamContent examContent;
    examContent.id = examContentId;
    examContent.exam_name = QStringLiteral("SYN");
    const Course course(courseId, QStringLiteral("Synthetic"));

    const SpeedChallengeQuestionService service;
    std::size_t drawn = 0;
    const auto draw = [&] {
        ContentFiles::contentChanged();
        drawn = wait(service.loadQuestions(course, examContent, 50)).size();
    };
    std::size_t parsed = 0;
    const auto floor = [&] {
        parsed = 0;
        for (const QString &path : files) {
            const Json json = parseJson(MCrypt::instance().decryptToUtf8(readAll(path)));
            if (path.endsWith(QLatin1String("_sessions.json")))
                jsonfields::readValue<std::vector<CourseSession>>(json, "sessions");
            else
                parsed += jsonfields::readValue<std::vector<Question>>(json, "questions").size();
        }
    };

    draw();
    floor();
    if (drawn != 50 || parsed != std::size_t(options.questions)) {
        std::fprintf(stderr, "unexpected: %zu drawn, %zu parsed\n", drawn, parsed);
        return 1;
    }
    // The draw and its floor alternate, so both see the same load.
    std::vector<double> drawTimes;
    std::vector<double> floorTimes;
    std::vector<double> ratios;
    std::printf("Exam Rush draw: 50 of %zu questions on %d enciphered papers (subject %lld), %d rounds of %d runs "
                "alternating:\n",
                parsed, options.papers, static_cast<long long>(courseId), rounds, runs);
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> roundDraws;
        std::vector<double> roundFloors;
        for (int i = 0; i < runs; ++i) {
            roundDraws.push_back(elapsedMs(draw));
            roundFloors.push_back(elapsedMs(floor));
        }
        ratios.push_back(bench::median(roundDraws) / bench::median(roundFloors));
        std::printf("  round %d: draw %s; floor %s; ratio %.2fx\n", round + 1, bench::spread(roundDraws).constData(),
                    bench::spread(roundFloors).constData(), ratios.back());
        drawTimes.insert(drawTimes.end(), roundDraws.begin(), roundDraws.end());
        floorTimes.insert(floorTimes.end(), roundFloors.begin(), roundFloors.end());
    }
    std::printf("  draw (paper list, every paper, shuffle): %s\n", bench::spread(drawTimes).constData());
    std::printf("  floor (decipher+decode the same files):  %s\n", bench::spread(floorTimes).constData());
    std::printf("  ratio of medians per round: median %.2fx (min %.2fx, max %.2fx) over %d rounds (goal 2x)\n",
                bench::median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), rounds);
    return 0;
}
