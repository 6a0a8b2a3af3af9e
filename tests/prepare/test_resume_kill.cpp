// An interrupted exam, and an interrupted retake, come back across real process deaths. The same binary is parent and child
// (BP_RESUME_KILL_CHILD names the child's data folder, BP_RESUME_PHASE what it does): the child
// runs the real root view over the built-in sample content and real stores in that folder. Until
// the exam page is in the program, the child answers through an exam controller over the exam
// that "/exam-page" was opened with, as the page does.

#include "asset_folder_fixture.h"
#include "prepare_test_support.h"

#include "await_task.h"
#include "content/readers/file_reader.h"
#include "core/state/app_state.h"
#include "exam/resume/pending_exam_check.h"
#include "exam/resume/pending_exam_dialog_controller.h"
#include "exam/session/exam_controller.h"
#include "exam/session/pending_exam_store.h"
#include "exam/submission/exam_actions.h"
#include "model/page_args/exam_page_args.h"
#include "prepare/exam_course/select_exam_course_controller.h"
#include "prepare/prepare_exam/prepare_exam_page_controller.h"
#include "prepare/retake/prepare_retake_exam_controller.h"
#include "model/page_args/retake_exam_dto.h"
#include "prepare/tiles/exam_content_buttons.h"
#include "storage/boxes/box_store.h"
#include "storage/database/db_connection.h"
#include "storage/prefs/pref_service.h"
#include "storage/storage_install.h"
#include "storage/users/active_user_service.h"
#include "support/asset_folder.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

using namespace preparetest;

namespace {

const QString learner = QStringLiteral("usr_resume_kill");

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray answersOf(const Exam &exam)
{
    int answered = 0;
    for (const ExamCourse &subject : exam.exam_courses)
        for (const auto &[id, activity] : *subject.questionActivities)
            answered += activity.attempt ? 1 : 0;
    return QByteArray::number(answered);
}

int runChild(const QString &folder, const QString &phase)
{
    useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
    DbConnection database(folder);
    DbConnection::setInstance(&database);
    BoxStore boxes;
    boxes.init(folder);
    BoxStore::setInstance(&boxes);
    PrefService prefs;
    PrefService::setInstance(&prefs);
    installStorage();
    prefs.setActivePackageSource([] { return std::optional<qint64>(12); });
    ActiveUserService::instance().setLocalUserId(learner);
    awaitTask(prefs.saveActiveUserId(learner));
    AppState state;
    state.package = makePackage({ 1 }, false);
    AppState::setInstance(&state);
    std::unique_ptr<QmlView> root = openAppRoot();
    if (!root->root())
        return 2;

    std::shared_ptr<Exam> exam;
    if (phase == QLatin1String("start")) {
        // Home tile -> subjects (the UTME's first subject is preset) -> preparation -> exam.
        ExamContentButtons().practiceButtons.front().onTap();
        auto *subjects = Router::instance().currentItem()->property("controller").value<SelectExamCourseController *>();
        if (!subjects || !QTest::qWaitFor([subjects] { return subjects->selectedCount() == 1; }, 10000))
            return 3;
        subjects->continueToSetup();
        auto *prepare = Router::instance().currentItem()->property("controller").value<PrepareExamPageController *>();
        if (!prepare)
            return 4;
        prepare->options()->setDuration(30);
        prepare->start();
        if (!QTest::qWaitFor([] { return Router::instance().currentRouteName() == QLatin1String("/exam-page"); },
                             10000))
            return 5;
        exam = topArgument().value<ExamPageDto>().exam;
    } else if (phase == QLatin1String("retake")) {
        // The first five questions of the first paper of the first subject, missed, taken again:
        // the retake's subject has no paper of its own.
        const std::unique_ptr<FileReader> reader = FileReader::make(1);
        const std::vector<Course> courses = awaitTask(reader->listCourses());
        if (courses.empty())
            return 3;
        const std::vector<CourseSession> papers = awaitTask(reader->listCourseSessions(courses.front().id));
        if (papers.empty())
            return 3;
        const std::vector<Question> questions = awaitTask(reader->listQuestions(papers.front().id));
        std::vector<QuestionAttempt> missed;
        for (std::size_t i = 0; i < questions.size() && i < 5; ++i)
            missed.emplace_back(courses.front().id, papers.front().id, questions[i].id, QStringLiteral("E"),
                                std::chrono::seconds(0), 0);
        Router::instance().push(
            QStringLiteral("/prepare-retake-exam-page"),
            QVariant::fromValue(RetakeExamDto(courses.front(), 1, std::move(missed), std::nullopt)));
        auto *retake = Router::instance().currentItem()->property("controller").value<PrepareRetakeExamController *>();
        if (!retake)
            return 4;
        retake->start();
        if (!QTest::qWaitFor([] { return Router::instance().currentRouteName() == QLatin1String("/exam-page"); },
                             10000))
            return 5;
        exam = topArgument().value<ExamPageDto>().exam;
        if (exam->exam_courses.front().course_session)
            return 8;
    } else {
        const bool offered = awaitTask(PendingExamCheck::hasOfferablePendingExam());
        say("OFFERED " + QByteArray(offered ? "1" : "0"));
        if (!offered)
            return 0;
        PendingExamDialogController dialog;
        awaitTask(dialog.continueExam());
        if (Router::instance().currentRouteName() != QLatin1String("/exam-page"))
            return 6;
        exam = topArgument().value<ExamPageDto>().exam;
        say("RESUMED " + answersOf(*exam) + ' ' + QByteArray::number(exam->timeRemaining));
    }
    ExamController controller(exam);
    controller.registerExamTabs();
    controller.start();
    if (phase == QLatin1String("start") || phase == QLatin1String("retake")) {
        // A tick of the countdown first: the seconds kept are fewer than the exam's full time.
        const qint64 atStart = exam->timeRemaining;
        if (!QTest::qWaitFor([&exam, atStart] { return exam->timeRemaining < atStart; }, 10000))
            return 7;
        controller.selectOption("A");
        controller.next(0);
        controller.selectOption("B");
        controller.next(0);
        controller.selectOption("C");
        // The seconds left as the third answer's copy holds them.
        const qint64 atThirdAnswer = exam->timeRemaining;
        // READY promises the copy is on disk: a store still busy is a failure, not a ready child.
        if (!QTest::qWaitFor([] { return PendingExamStore::instance().isIdle(); }, 10000))
            return 9;
        say("READY " + QByteArray::number(atThirdAnswer));
    } else if (phase == QLatin1String("submit")) {
        bool stored = false;
        bool uploadTried = false;
        QObject::connect(&controller.examActions(), &ExamActions::resultStored, [&stored] { stored = true; });
        QObject::connect(&controller.examActions(), &ExamActions::uploadFinished,
                         [&uploadTried] { uploadTried = true; });
        controller.examActions().submitNow();
        // Stored, the pending copy gone and the upload tried (no server answers): the submission's
        // work has ended.
        if (!QTest::qWaitFor([&] { return stored && uploadTried && PendingExamStore::instance().isIdle(); }, 10000))
            return 10;
        say("SUBMITTED");
        return 0;
    } else {
        say("WAITING");
    }
    // Stays alive until the test kills it.
    QTest::qWait(600000);
    return 0;
}

}

class TestResumeKill : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _folder;

    // Runs the child in the phase until it prints a line starting with until, then kills it (or
    // lets it end when until is empty). Gives its output.
    QByteArray runPhase(const QString &phase, const QByteArray &until)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BP_RESUME_KILL_CHILD"), _folder->path());
        env.insert(QStringLiteral("BP_RESUME_PHASE"), phase);
        env.insert(QStringLiteral("BP_MAIN_SERVER"), QStringLiteral("http://127.0.0.1:9/"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForStarted())
            return "not started";
        QByteArray output;
        if (until.isEmpty()) {
            child.waitForFinished(30000);
            return output + child.readAllStandardOutput();
        }
        // A child that never prints the line is killed below; its output shows how far it came.
        (void)QTest::qWaitFor(
            [&] {
                output += child.readAllStandardOutput();
                return output.contains("\n" + until) || output.startsWith(until)
                    || child.state() == QProcess::NotRunning;
            },
            30000);
        // (A pid of 0 would be this whole process group.)
        if (child.state() != QProcess::NotRunning && child.processId() > 0)
            ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        return output + child.readAllStandardOutput();
    }
    static QByteArray lineOf(const QByteArray &output, const QByteArray &start)
    {
        for (const QByteArray &line : output.split('\n'))
            if (line.startsWith(start))
                return line.mid(start.size());
        return {};
    }

private slots:
    void init() { _folder = std::make_unique<QTemporaryDir>(); }

    void killedExamComesBackUntilSubmitted()
    {
        const QByteArray started = runPhase("start", "READY ");
        const QByteArray seconds = lineOf(started, "READY ");
        QVERIFY2(!seconds.isEmpty(), started.constData());
        QVERIFY(seconds.toInt() > 0 && seconds.toInt() <= 30 * 60);

        // Killed again before a new answer: offered again, the same answers and seconds.
        for (int run = 0; run < 2; ++run) {
            const QByteArray resumed = runPhase("resume", "WAITING");
            QCOMPARE(lineOf(resumed, "OFFERED "), QByteArray("1"));
            QCOMPARE(lineOf(resumed, "RESUMED "), "3 " + seconds);
        }

        const QByteArray submitted = runPhase("submit", {});
        QCOMPARE(lineOf(submitted, "RESUMED "), "3 " + seconds);
        QVERIFY2(submitted.contains("SUBMITTED"), submitted.constData());
        QCOMPARE(lineOf(runPhase("check", {}), "OFFERED "), QByteArray("0"));
    }

    // A retake killed after three answers is offered at the next start with them, and its
    // submission ends the offer.
    void killedRetakeComesBack()
    {
        const QByteArray started = runPhase("retake", "READY ");
        const QByteArray seconds = lineOf(started, "READY ");
        QVERIFY2(!seconds.isEmpty(), started.constData());
        const QByteArray resumed = runPhase("resume", "WAITING");
        QCOMPARE(lineOf(resumed, "OFFERED "), QByteArray("1"));
        QCOMPARE(lineOf(resumed, "RESUMED "), "3 " + seconds);
        const QByteArray submitted = runPhase("submit", {});
        QVERIFY2(submitted.contains("SUBMITTED"), submitted.constData());
        QCOMPARE(lineOf(runPhase("check", {}), "OFFERED "), QByteArray("0"));
    }
};

int main(int argc, char *argv[])
{
    const QString folder = qEnvironmentVariable("BP_RESUME_KILL_CHILD");
    if (!folder.isEmpty()) {
        QApplication app(argc, argv);
        return runChild(folder, qEnvironmentVariable("BP_RESUME_PHASE"));
    }
    QApplication app(argc, argv);
    TestResumeKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_resume_kill.moc"
