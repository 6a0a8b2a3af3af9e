// Choosing every topic of a subject for practice: the questions of eight topics gathered from a
// 5 000-question subject spread over 10 and over 50 enciphered papers, against the floor of reading
// (deciphering and decoding) each paper once through the same reader. Also shown: one gathering
// per topic, each reading the papers its topic names, and the gathering without the page's limit
// of 100 per topic, which needs every paper. Program and floor alternate in one run.
//   topic_practice_bench [runs]
#include "bench_paper.h"
#include "bench_support.h"
#include "content/cipher/m_crypt.h"
#include "content/files/file_handler.h"
#include "content/readers/content_files.h"
#include "content/readers/file_reader_archive.h"
#include "prepare/topic_practice/load_topic_questions.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kQuestions = 5000;
constexpr int kTopics = 8;
constexpr qint64 kLimit = 100; // what the practice page gathers per topic

// Papers 1..papers of the exam content, kQuestions in all; topic t names every question whose
// number in its paper is t modulo kTopics, paper after paper.
std::vector<Topic> writeSubject(const QString &folder, int papers)
{
    std::vector<Topic> topics;
    for (int t = 0; t < kTopics; ++t)
        topics.emplace_back(9000 + t, 9, QStringLiteral("Topic %1").arg(t));
    const int perPaper = kQuestions / papers;
    for (int p = 1; p <= papers; ++p) {
        QFile file(folder + QStringLiteral("course_session_%1_questions.json").arg(p));
        file.open(QIODevice::WriteOnly);
        file.write(MCrypt::instance().encryptData(bench::paperJson(p, perPaper)));
        for (int i = 1; i <= perPaper; ++i)
            topics[std::size_t(i % kTopics)].question_ids.emplace_back(p * 1000 + i, p);
    }
    return topics;
}

double timeMs(const std::function<void()> &body)
{
    QElapsedTimer timer;
    timer.start();
    body();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    bench::pinToOneCpu();
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    for (const int papers : { 10, 50 }) {
        QTemporaryDir dir;
        FileHandler::extractDir = dir.path();
        const QString folder = FileHandler::getCourseContentDir(3) + QStringLiteral("questions/");
        QDir().mkpath(folder);
        const std::vector<Topic> topics = writeSubject(folder, papers);
        FileReaderArchive reader(3);
        std::vector<double> program, unlimited, floor, perTopic;
        std::size_t gathered = 0, gatheredAll = 0;
        for (int run = 0; run < runs; ++run) {
            ContentFiles::contentChanged();
            program.push_back(timeMs([&] {
                LoadTopicQuestions load(reader, topics, kLimit);
                gathered = 0;
                for (const auto &questions : bench::wait(load.questionsPerTopic()))
                    gathered += questions.size();
            }));
            ContentFiles::contentChanged();
            unlimited.push_back(timeMs([&] {
                LoadTopicQuestions load(reader, topics, 0);
                gatheredAll = 0;
                for (const auto &questions : bench::wait(load.questionsPerTopic()))
                    gatheredAll += questions.size();
            }));
            ContentFiles::contentChanged();
            floor.push_back(timeMs([&] {
                for (int p = 1; p <= papers; ++p)
                    bench::wait(reader.listQuestions(p));
            }));
            ContentFiles::contentChanged();
            perTopic.push_back(timeMs([&] {
                for (const Topic &topic : topics) {
                    LoadTopicQuestions load(reader, topic, kLimit);
                    bench::wait(load.getTopicQuestionsByCourse());
                }
            }));
        }
        std::printf("%d questions over %d papers, %d topics chosen (%zu questions gathered), %d runs:\n", kQuestions,
                    papers, kTopics, gathered, runs);
        std::printf("  all topics at once:        %s\n", bench::spread(program).constData());
        std::printf("  floor (each paper once):   %s\n", bench::spread(floor).constData());
        std::printf("  ratio:                     %.2fx\n", bench::median(program) / bench::median(floor));
        std::printf("  one gathering per topic:   %s\n", bench::spread(perTopic).constData());
        std::printf("  every question of every topic (no limit, %zu questions, every paper needed):\n", gatheredAll);
        std::printf("    all topics at once:      %s\n", bench::spread(unlimited).constData());
        std::printf("    ratio to the floor:      %.2fx\n", bench::median(unlimited) / bench::median(floor));
    }
    return 0;
}
