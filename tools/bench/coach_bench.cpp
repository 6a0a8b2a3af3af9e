// The study coach's first answer on a new chat page (the learner's records read, every installed
// subject's topic list deciphered and parsed) against the floor of deciphering and parsing the same
// topic files in the same run, and its later answers on the same page (records only). The bank is
// the tools/bankgen synthetic bank (4 exam contents x 5 subjects x 8 topics), enciphered into the
// extract folder; the learner has 600 answers over its topics. Every first answer reads cold (the
// decoded-file cache dropped).
//   coach_bench [runs]
#include "bank_gen.h"
#include "bench_support.h"
#include "../../tests/support/installed_readers.h"
#include "content/cipher/m_crypt.h"
#include "content/files/file_handler.h"
#include "content/readers/content_files.h"
#include "content/readers/file_reader.h"
#include "model/json/json_fields.h"
#include "model/packages/package.h"
#include "model/practice/question_attempt.h"
#include "progress/coach/study_coach_engine.h"
#include "storage/database/db_connection.h"
#include "storage/practice/question_attempt_db.h"
#include "storage/users/active_user_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using bench::wait;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void writeEnciphered(const QString &path, const QByteArray &plain)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(MCrypt::instance().encryptData(plain));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QTemporaryDir dir;
    const QString bankDir = dir.filePath(QStringLiteral("bank"));
    BankGen::Options options;
    options.output = bankDir;
    options.questions = 4000;
    BankGen gen(options);
    if (!gen.generate()) {
        std::fprintf(stderr, "bankgen failed: %s\n", qPrintable(gen.errors().join(QLatin1Char(' '))));
        return 1;
    }

    // The bank's subjects and topic files, enciphered where the reader of downloaded content reads.
    FileHandler::extractDir = dir.filePath(QStringLiteral("extract"));
    auto package = std::make_shared<Package>();
    package->id = 900;
    QStringList topicFiles;
    std::vector<std::pair<qint64, qint64>> topics; // subject, topic
    for (int e = 0; e < options.examContents; ++e) {
        const qint64 examContentId = options.firstExamContentId + e;
        const QString source = QStringLiteral("%1/%2/questions/").arg(bankDir).arg(examContentId);
        const QString target = FileHandler::getCourseContentDir(examContentId) + QStringLiteral("questions/");
        QDir().mkpath(target);
        ExamContent examContent;
        examContent.id = examContentId;
        examContent.exam_name = QStringLiteral("Exam %1").arg(examContentId);
        for (const QString &name :
             QDir(source).entryList({ QStringLiteral("course_*.json") }, QDir::Files, QDir::Name)) {
            const QByteArray plain = readAll(source + name);
            if (name.endsWith(QStringLiteral("_topics.json"))) {
                writeEnciphered(target + name, plain);
                topicFiles << target + name;
                for (const Json &topic : parseJson(plain))
                    topics.emplace_back(topic.at("course_id").get<qint64>(), topic.at("id").get<qint64>());
            } else if (!name.contains(QStringLiteral("session"))) {
                const Json course = parseJson(plain);
                CourseStatus status;
                status.id = course.at("id").get<qint64>();
                status.exam_content_id = examContentId;
                status.course_code = QString::fromStdString(course.at("course_code").get<std::string>());
                status.downloaded = true;
                examContent.courses.push_back(status);
            }
        }
        package->exam_contents.push_back(examContent);
    }
    const InstalledActivePackage packageSource([package] { return package; });

    // The learner: 600 answers spread over the topics, a third of them wrong.
    DbConnection connection(dir.filePath(QStringLiteral("db")));
    DbConnection::setInstance(&connection);
    ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_bench"));
    std::vector<QuestionAttempt> answers;
    for (int i = 0; i < 600; ++i) {
        const auto &[courseId, topicId] = topics[std::size_t(i * 7) % topics.size()];
        QuestionAttempt attempt(courseId, 1, 100000 + i, QStringLiteral("A"), std::chrono::seconds(20),
                                i % 3 == 0 ? 0 : 1);
        attempt.topic_id = topicId;
        answers.push_back(attempt);
    }
    wait(QuestionAttemptDb().updateOrCreateAll(answers));

    std::vector<double> firstMs;
    std::vector<double> laterMs;
    std::vector<double> floorMs;
    std::size_t localEntries = 0;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        ContentFiles::contentChanged();
        auto engine = std::make_shared<StudyCoachEngine>();
        timer.start();
        const StudyCoachResponse first = wait(engine->respond(QStringLiteral("What should I study today?")));
        firstMs.push_back(timer.nsecsElapsed() / 1e6);
        if (first.suggestions.empty())
            return 2;
        for (int i = 0; i < 3; ++i) {
            timer.start();
            wait(engine->respond(QStringLiteral("Show my weak topics")));
            laterMs.push_back(timer.nsecsElapsed() / 1e6);
        }
        localEntries = wait(engine->repository().loadLocalContents()).size();
        // The floor: decipher and parse the same topic files.
        timer.start();
        std::size_t parsed = 0;
        for (const QString &path : topicFiles)
            parsed += parseJson(MCrypt::instance().decryptToUtf8(readAll(path))).size();
        floorMs.push_back(timer.nsecsElapsed() / 1e6);
        if (parsed + std::size_t(options.examContents * options.subjects) != localEntries) {
            std::fprintf(stderr, "the coach listed %zu entries, the files hold %zu topics\n", localEntries, parsed);
            return 3;
        }
    }
    const double first = bench::median(firstMs);
    const double floor = bench::median(floorMs);
    std::printf("coach_bench: %d runs, %d exam contents, %lld topic files, %zu installed entries, 600 answers\n", runs,
                options.examContents, qint64(topicFiles.size()), localEntries);
    std::printf("  first answer      median %8.2f ms\n", first);
    std::printf("  floor (topics)    median %8.2f ms   first / floor = %.2f (goal <= 2)\n", floor,
                floor > 0 ? first / floor : 0.0);
    std::printf("  later answers     median %8.2f ms   (goal < 50)\n", bench::median(laterMs));
    DbConnection::setInstance(nullptr);
    return 0;
}
