// The study coach's first answer on a new chat page (the learner's records read, every installed
// subject's topic list deciphered and parsed) against the floor of deciphering and parsing the same
// topic files in the same run, and its later answers on the same page (records only). The bank is
// the tools/bankgen synthetic bank (4 exam contents x 5 subjects x 8 topics), enciphered into the
// extract folder; the learner has 600 answers over its topics, each saved at its own time, and a
// quarter of the topics answered mostly wrongly. Every first answer reads cold (the decoded-file
// cache dropped). A second floor adds reading the learner's rows straight from SQLite, the other
// half of what the first answer needs; the headline is against the topic files alone.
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
#include "storage/database/user_database.h"
#include "storage/practice/question_attempt_db.h"
#include "storage/users/active_user_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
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

    // The learner: 600 answers spread over the topics, a third of them wrong, two thirds in every
    // fourth topic (its weak topics), each answer saved at its own time (practice saves one by
    // one) in no particular order of the rows.
    DbConnection connection(dir.filePath(QStringLiteral("db")));
    DbConnection::setInstance(&connection);
    ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_bench"));
    std::vector<QuestionAttempt> answers;
    for (int i = 0; i < 600; ++i) {
        const std::size_t topic = std::size_t(i * 7) % topics.size();
        const auto &[courseId, topicId] = topics[topic];
        const bool wrong = topic % 4 == 0 ? i % 3 != 0 : i % 3 == 0;
        QuestionAttempt attempt(courseId, 1, 100000 + i, QStringLiteral("A"), std::chrono::seconds(20), wrong ? 0 : 1);
        attempt.topic_id = topicId;
        answers.push_back(attempt);
    }
    wait(QuestionAttemptDb().updateOrCreateAll(answers));
    const auto spreadTimes = [](QSqlDatabase &db) {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("UPDATE question_attempt SET created_at = datetime('2026-01-01 08:00:00', '+' || "
                                     "((id * 7919) % 5000000) || ' seconds')"));
    };
    if (!wait(DbConnection::userDatabase().run(spreadTimes)))
        return 4;
    // The floor's reading of the rows: the columns of the learner's newest 600 answers.
    const auto readRows = [](QSqlDatabase &db) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT * FROM question_attempt WHERE local_user_id = ? ORDER BY id DESC LIMIT 600"));
        q.addBindValue(QStringLiteral("usr_bench"));
        q.exec();
        std::size_t cells = 0;
        const int columns = q.record().count();
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                cells += q.value(c).isNull() ? 0 : 1;
        }
        return cells;
    };

    std::vector<double> firstMs;
    std::vector<double> laterMs;
    const std::size_t weakTopics = wait(StudyCoachRepository().buildContext()).weakTopics.size();
    if (weakTopics == 0)
        return 6;
    std::vector<double> floorMs;
    std::vector<double> floorRowsMs;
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
        timer.start();
        if (wait(DbConnection::userDatabase().run(readRows)) == 0)
            return 5;
        floorRowsMs.push_back(floorMs.back() + timer.nsecsElapsed() / 1e6);
        if (parsed + std::size_t(options.examContents * options.subjects) != localEntries) {
            std::fprintf(stderr, "the coach listed %zu entries, the files hold %zu topics\n", localEntries, parsed);
            return 3;
        }
    }
    const double first = bench::median(firstMs);
    const double floor = bench::median(floorMs);
    const double floorRows = bench::median(floorRowsMs);
    std::printf("coach_bench: %d runs, %d exam contents, %lld topic files, %zu installed entries, 600 answers, %zu "
                "weak topics\n",
                runs, options.examContents, qint64(topicFiles.size()), localEntries, weakTopics);
    std::printf("  first answer            %s\n", bench::spread(firstMs).constData());
    std::printf("  floor (topics)          %s   first / floor = %.2f (goal <= 2)\n", bench::spread(floorMs).constData(),
                floor > 0 ? first / floor : 0.0);
    std::printf("  floor (topics + rows)   %s   first / floor = %.2f\n", bench::spread(floorRowsMs).constData(),
                floorRows > 0 ? first / floorRows : 0.0);
    std::printf("  later answers           %s   (goal < 50 ms)\n", bench::spread(laterMs).constData());
    DbConnection::setInstance(nullptr);
    return 0;
}
