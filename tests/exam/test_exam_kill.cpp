// A timed exam survives a killed process: a child process runs a real controller over the
// built-in sample content, answers in bursts, reports every copy the pending store has made
// durable and then submits; the parent kills it with SIGKILL at varied moments and checks that
// the pending copy still decodes and holds every reported answer, or that the stored result
// does. The same binary is parent and child (BP_EXAM_KILL_CHILD names the child's folder).

#include "asset_folder_fixture.h"
#include "await_task.h"

#include "content/files/file_handler.h"
#include "content/readers/file_reader.h"
#include "core/init/app_settings.h"
#include "exam/loaders/load_questions.h"
#include "exam/session/exam_controller.h"
#include "exam/session/exam_start_check.h"
#include "exam/session/pending_exam_store.h"
#include "exam/submission/exam_actions.h"
#include "model/exam/exam.h"
#include "model/json/json_fields.h"
#include "storage/boxes/box_store.h"
#include "storage/database/db_connection.h"
#include "storage/prefs/pref_service.h"
#include "model/packages/package_stores.h"
#include "storage/storage_install.h"
#include "storage/users/active_user_service.h"
#include "support/asset_folder.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

const QString learner = QStringLiteral("usr_kill_test");
// Question i is answered with letters[i % 4], so index 5 gets B. The child answers by this rule
// and the parent rebuilds the expected answers from it, so both sides must keep using the same
// table.
const char *const letters = "ABCD";

// Flushes after each line because stdout is a pipe here: text left in the stdio buffer would die
// with the killed process, and the parent would miss a promise already made.
void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The child: answers every question of the first paper of the first built-in subject, a few per
// event-loop turn, then submits. Prints READY n, COPY k (the first k answers are durable),
// SUBMITTED and STORED.
int runChild(const QString &folder)
{
    useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
    FileHandler::extractDir = folder + QStringLiteral("/extract");
    DbConnection database(folder);
    DbConnection::setInstance(&database);
    // The instances set from here on point at locals of this function, which stay alive because
    // exec() below runs in the same frame.
    BoxStore boxes;
    boxes.init(folder);
    BoxStore::setInstance(&boxes);
    PrefService prefs;
    PrefService::setInstance(&prefs);
    installStorage();
    prefs.setActivePackageSource([] { return std::optional<qint64>(12); });
    ActiveUserService::instance().setLocalUserId(learner);
    awaitTask(prefs.saveActiveUserId(learner));

    const std::unique_ptr<FileReader> reader = FileReader::make(1);
    const std::vector<Course> courses = awaitTask(reader->listCourses());
    // Returning here prints no READY, so the parent's wait runs out and the row fails with
    // whatever output there was.
    if (courses.empty())
        return 2;
    const std::vector<CourseSession> papers = awaitTask(reader->listCourseSessions(courses.front().id));
    if (papers.empty())
        return 3;
    LoadQuestions load(*reader);
    std::vector<ExamCourse> subjects { ExamCourse::required(0, courses.front(), papers.front()) };
    awaitTask(load.applyToExamCourses(subjects));
    auto exam = std::make_shared<Exam>(60, 1, std::move(subjects), QStringLiteral("Ada"));
    exam->prepareForStart();
    ExamStartCheck::require(*exam);
    const int count = int(exam->exam_courses[0].questions->size());

    ExamController controller(exam);
    controller.registerExamTabs();
    controller.start();
    // Maps a store ticket to the number of answers given when it was the latest one. The written
    // signal carries only the ticket, so this map turns it into the k of COPY k; tickets not noted
    // here are ignored.
    std::map<quint64, int> answersOfTicket;
    QObject::connect(&PendingExamStore::instance(), &PendingExamStore::written, [&](quint64 ticket) {
        const auto it = answersOfTicket.find(ticket);
        if (it != answersOfTicket.end())
            say("COPY " + QByteArray::number(it->second));
    });
    QObject::connect(&controller.examActions(), &ExamActions::resultStored, [] { say("STORED"); });
    say("READY " + QByteArray::number(count));

    // Counts the questions answered so far across timer turns. With 10 questions the turns answer
    // 3, 3, 3 and 1, and the fourth turn also submits.
    int next = 0;
    QTimer burst;
    QObject::connect(&burst, &QTimer::timeout, [&] {
        for (int i = 0; i < 3 && next < count; ++i, ++next) {
            // selectOption() is given only a letter, so the question must be made current first.
            controller.setQuestionIndex(0, next);
            controller.selectOption(QString(QLatin1Char(letters[next % 4])));
            // Noted after the answer, so that the ticket covers it. If the ticket is the same as
            // for the answer before, the higher count replaces the lower one.
            answersOfTicket[PendingExamStore::instance().lastTicket()] = next + 1;
        }
        if (next >= count) {
            // Without the stop, the next timeout would submit again.
            burst.stop();
            controller.examActions().submitNow();
            // Says only that submitNow() has returned; the stored result is announced separately
            // by STORED.
            say("SUBMITTED");
        }
    });
    burst.start(2);
    // Nothing in this function quits the loop, so the child goes on until the parent kills it.
    return QCoreApplication::exec();
}

}

class TestExamKill : public QObject
{
    Q_OBJECT

private slots:
    void killedChildLeavesTheCopyOrTheResult_data()
    {
        // Matched as the start of a line, so READY fits "READY 40" and COPY fits the first copy
        // reported, whatever its number.
        QTest::addColumn<QByteArray>("after"); // the child's line after which it is killed
        QTest::addColumn<int>("delayMs");      // and the time waited after that line
        QTest::newRow("at the first answer") << QByteArray("READY") << 0;
        QTest::newRow("mid-burst") << QByteArray("READY") << 15;
        QTest::newRow("after the first copy") << QByteArray("COPY") << 0;
        QTest::newRow("between copies") << QByteArray("COPY") << 3;
        QTest::newRow("later in the burst") << QByteArray("READY") << 40;
        QTest::newRow("at submission") << QByteArray("SUBMITTED") << 0;
        QTest::newRow("during the store") << QByteArray("SUBMITTED") << 2;
        QTest::newRow("after the store") << QByteArray("STORED") << 5;
    }
    void killedChildLeavesTheCopyOrTheResult()
    {
        QFETCH(QByteArray, after);
        QFETCH(int, delayMs);
        QTemporaryDir folder;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BP_EXAM_KILL_CHILD"), folder.path());
        // Nothing may leave this machine: uploads go to a closed local port.
        env.insert(QStringLiteral("BP_MAIN_SERVER"), QStringLiteral("http://127.0.0.1:9/"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());

        QByteArray output;
        // Searches all the output gathered so far, not just the newest piece, so a line that
        // arrives in two reads is still found.
        const auto seen = [&] {
            output += child.readAllStandardOutput();
            for (const QByteArray &line : output.split('\n'))
                if (line.startsWith(after))
                    return true;
            return false;
        };
        QVERIFY2(QTest::qWaitFor(seen, 20000), output.constData());
        // Sleeps without reading the pipe; what the child prints meanwhile is collected after the
        // kill. SIGKILL cannot be caught, so the child gets no chance to flush or clean up.
        if (delayMs)
            QTest::qSleep(delayMs);
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        // Lines printed between the awaited one and the kill are promises too, and raise what the
        // folder must hold.
        output += child.readAllStandardOutput();

        // The highest k of any COPY line. A last line cut short can only lower the demand: "COPY
        // 1" left of "COPY 12" asks for one answer.
        int reported = 0;
        bool stored = false;
        for (const QByteArray &line : output.split('\n')) {
            if (line.startsWith("COPY "))
                reported = qMax(reported, line.mid(5).toInt());
            stored = stored || line == "STORED";
        }

        // What the folder holds after the kill, read as the next run would.
        BoxStore boxes;
        boxes.init(folder.path());
        BoxStore::setInstance(&boxes);
        PrefService prefs;
        PrefService::setInstance(&prefs);
        installStorage();
        prefs.setActivePackageSource([] { return std::optional<qint64>(12); });
        const std::optional<Json> copy = awaitTask(prefs.getExam());
        // The instances point at locals of this test, so they are cleared once the copy is read
        // and before a failing check below can return early.
        PackageStores::setInstance(nullptr);
        PrefService::setInstance(nullptr);
        BoxStore::setInstance(nullptr);

        QStringList answers;
        if (copy) {
            const Exam resumed = Exam::fromJson(*copy);
            // Answers are compared by position, so this relies on the activities coming in
            // question order. An unanswered question adds an empty string to keep its place.
            for (const auto &[id, activity] : *resumed.exam_courses.at(0).questionActivities)
                answers << activity.attempt.value_or(QString());
        } else if (reported > 0 || stored) {
            // No copy of acknowledged answers: the result must be stored, with them.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kill"));
            db.setDatabaseName(QDir(folder.path()).filePath(QStringLiteral("drift_app.db")));
            QVERIFY(db.open());
            {
                // The inner block ends the query before the connection closes. Together with
                // dropping the db handle, this lets removeDatabase() free the name "kill" for the
                // next row.
                QSqlQuery q(db);
                QVERIFY(q.exec(QStringLiteral("SELECT question_activities FROM exam_course_result")));
                QVERIFY2(q.next(), "neither the pending copy nor the stored result is there");
                const Json activities = parseJson(q.value(0).toString());
                for (auto it = activities.begin(); it != activities.end(); ++it)
                    answers << (it.value().at("attempt").is_string()
                                    ? QString::fromStdString(it.value().at("attempt").get<std::string>())
                                    : QString());
            }
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("kill"));
        }
        // Checks only the reported answers, since more may have become durable before the child
        // could say so. With 6 reported, A B C D A B must come first; a missing answer reads as an
        // empty string and fails. With none reported, nothing is compared.
        for (int i = 0; i < reported; ++i)
            QCOMPARE(answers.value(i), QString(QLatin1Char(letters[i % 4])));
        qInfo("killed after %s + %d ms: %d answers reported durable, %s", after.constData(), delayMs, reported,
              copy ? "copy kept" : "result stored");
    }
};

int main(int argc, char **argv)
{
    // Decided before QTest starts, so the child never runs the test itself and starts no further
    // children.
    if (qEnvironmentVariableIsSet("BP_EXAM_KILL_CHILD")) {
        QCoreApplication app(argc, argv);
        AppSettings::resetServerOverrides();
        return runChild(qEnvironmentVariable("BP_EXAM_KILL_CHILD"));
    }
    QCoreApplication app(argc, argv);
    TestExamKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_exam_kill.moc"
