// The learner's road through the running program with the keyboard alone, across process deaths.
// The same binary is parent and child (BP_EXAM_ROAD_CHILD names the child's data root,
// BP_EXAM_ROAD_PHASE what it does); the child starts the program through its real entry, as the
// host does, over that data root:
//   start   a first start: the profile step is skipped, the built-in package chosen, and from the
//           home page's Practice tile to a running exam by Tab, Space/Enter and the arrow keys;
//           three questions answered with the exam keys; then the child is killed;
//   resume  the next start offers the interrupted exam; "Yes, Start Now" by key; killed again;
//   submit  as resume, then submitted by key;
//   check   a start after the submission offers nothing.
// Each child says what it saw in lines on its standard output.
#include "asset_folder_fixture.h"
#include "app_entry.h"
#include "focus_shown.h"
#include "qml_items.h"
#include "core/dialogs/dialog_service.h"
#include "shell/home/background_actions_handler.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "exam/resume/pending_exam_check.h"
#include "exam/session/exam_controller.h"
#include "exam/session/pending_exam_store.h"
#include "exam/submission/exam_actions.h"
#include "model/exam/exam.h"
#include "support/asset_folder.h"
#include "test_wait.h"

#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <qcoro/qcorotask.h>

#include <csignal>
#include <cstdio>

extern "C" int bp_app_entry(const bp_entry_args *args);

namespace {

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QQuickItem *top()
{
    return Router::instance().currentItem();
}

// Drives the program's window from the keyboard.
class Keyboard
{
public:
    explicit Keyboard(QQuickWindow &window)
        : _window(window)
    {
    }

    void press(Qt::Key key) { QTest::keyClick(&_window, key); }

    // Waits for the page stack to rest and the named item of the current page (or of an open
    // dialog) to be shown, then presses Tab until it has the focus.
    bool tabTo(const QString &name, int limit = 80)
    {
        settle();
        if (!QTest::qWaitFor([&] { return findTarget(name) != nullptr; }, 10000)) {
            say("NOT SHOWN " + name.toUtf8());
            return false;
        }
        if (tabUntilFocused(
                _window, [&] { return findTarget(name); }, limit))
            return true;
        say("NO FOCUS " + name.toUtf8() + " focus on "
            + (_window.activeFocusItem() ? _window.activeFocusItem()->objectName().toUtf8() : QByteArray("nothing")));
        return false;
    }

    // Waits for the page stack's transition to end and the page on top to stand still.
    void settle()
    {
        QQuickItem *page = top();
        QQuickItem *stack = page ? page->parentItem() : nullptr;
        if (stack)
            (void)QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); }, 5000);
        (void)waitSettled(top());
    }

private:
    QQuickItem *findTarget(const QString &name) const
    {
        if (QQuickItem *inPage = itemNamed(top(), name, ItemVisibility::VisibleOnly))
            return inPage;
        return itemNamed(_window.contentItem(), name, ItemVisibility::VisibleOnly);
    }

    QQuickWindow &_window;
};

// Whether a dialog of that name is open in the window.
bool shownPopup(QQuickWindow &window, const char *name)
{
    const QObject *popup = findDeep(window.contentItem(), QLatin1String(name));
    return popup && popup->property("opened").toBool();
}

bool waitForRoute(const QString &route, int ms = 15000)
{
    return QTest::qWaitFor([&route] { return Router::instance().currentRouteName() == route; }, ms);
}

ExamController *examOnScreen()
{
    QQuickItem *page = top();
    return page ? page->property("controller").value<ExamController *>() : nullptr;
}

// The answer given to the question on screen ("" for none).
QString answerOnScreen(const ExamController &exam)
{
    const ExamCourse *subject = exam.getCurrentExamCourse();
    const Question *question = exam.getCurrentQuestion();
    const QuestionActivity *activity =
        subject && question ? subject->questionAttemptHandler.getActivity(*question) : nullptr;
    return activity && activity->attempt ? *activity->attempt : QString();
}

QByteArray answersAndSeconds(const Exam &exam)
{
    int answered = 0;
    for (const ExamCourse &subject : exam.exam_courses)
        for (const auto &[id, activity] : *subject.questionActivities)
            answered += activity.attempt ? 1 : 0;
    return QByteArray::number(answered) + ' ' + QByteArray::number(exam.timeRemaining);
}

// What the launch actions heard when they asked whether to offer an interrupted exam.
std::optional<bool> pendingExamHeard;

QCoro::Task<bool> heardPendingExamCheck()
{
    const bool pending = co_await PendingExamCheck::hasOfferablePendingExam();
    pendingExamHeard = pending;
    co_return pending;
}

// Says where the program stands and gives the code of the failed step.
int failed(int code)
{
    say("FAILED AT " + Router::instance().routeNames().join(QLatin1Char(' ')).toUtf8() + " on "
        + (top() ? top()->objectName().toUtf8() : QByteArray("no page")));
    return code;
}

// Returns the process's exit code; non-zero codes name the step that failed.
int runChild(const QString &phase)
{
    useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
    QQuickWindow window;
    window.resize(1280, 720);
    const bp_host_channels channels { nullptr, [](void *, const char *, bp_event_fn, void *) { return 0; },
                                      [](void *, const char *) {} };
    const bp_entry_args args { BP_APP_ABI_VERSION, &window, 0, nullptr, &channels };
    if (bp_app_entry(&args) != 0)
        return 2;
    // The launch actions ask the program's own question, whether an interrupted exam is to be
    // offered; its answer is noted on the way.
    BackgroundActionsHandler::Sources launch;
    launch.hasPendingExam = &heardPendingExamCheck;
    BackgroundActionsHandler::setDefaultSources(std::move(launch));
    window.show();
    window.requestActivate();
    if (!QTest::qWaitForWindowExposed(&window))
        return 3;
    Keyboard keys(window);

    if (phase == QLatin1String("start")) {
        // The first start: the package picker (after the profile form, skipped, where one is
        // asked for).
        const auto pickerOrForm = [] {
            return (top() && top()->objectName() == QLatin1String("selectPackagePage"))
                || Router::instance().currentRouteName() == QLatin1String("/user-details-page");
        };
        if (!QTest::qWaitFor(pickerOrForm, 30000))
            return failed(10);
        if (Router::instance().currentRouteName() == QLatin1String("/user-details-page")) {
            if (!keys.tabTo(QStringLiteral("skipButton")))
                return failed(11);
            keys.press(Qt::Key_Return);
        }
        if (!QTest::qWaitFor([] { return top() && top()->objectName() == QLatin1String("selectPackagePage"); }, 15000))
            return failed(12);
        if (!QTest::qWaitFor([] { return itemNamed(top(), "packageCard_1", ItemVisibility::VisibleOnly) != nullptr; },
                             15000))
            return failed(13);
        if (!keys.tabTo(QStringLiteral("packageCard_1")))
            return failed(14);
        keys.press(Qt::Key_Return);
        say("PICKED");
    }

    // Home, with the launch actions' dialogs.
    if (!waitForRoute(QStringLiteral("/home"), 30000))
        return failed(20);
    keys.settle();
    say("HOME");

    if (phase == QLatin1String("start")) {
        // A new learner is asked for subjects first; this road leaves that for later. (The
        // launch actions offer nothing at a first start.)
        (void)QTest::qWaitFor([] { return DialogService::instance().isDialogOpen(); }, 10000);
        while (DialogService::instance().isDialogOpen()) {
            const int shown = DialogService::instance().topId();
            keys.press(Qt::Key_Escape);
            (void)QTest::qWaitFor([shown] { return DialogService::instance().topId() != shown; }, 5000);
        }
        if (!keys.tabTo(QStringLiteral("tile_practice-1")))
            return failed(21);
        keys.press(Qt::Key_Return);
        if (!waitForRoute(QStringLiteral("/select-practice-type-page")))
            return failed(22);
        if (!keys.tabTo(QStringLiteral("practiceByYear")))
            return failed(23);
        keys.press(Qt::Key_Return);
        if (!waitForRoute(QStringLiteral("/select-exam-course-page")))
            return failed(24);
        // English is preset for the UTME; its first paper and count are taken as they are.
        if (!QTest::qWaitFor([] { return itemNamed(top(), "continueButton", ItemVisibility::VisibleOnly) != nullptr; },
                             10000))
            return failed(25);
        if (!keys.tabTo(QStringLiteral("continueButton")))
            return failed(26);
        keys.press(Qt::Key_Return);
        if (!waitForRoute(QStringLiteral("/prepare-exam-page")))
            return failed(27);
        if (!keys.tabTo(QStringLiteral("startExamButton")))
            return failed(28);
        keys.press(Qt::Key_Space);
        if (!waitForRoute(QStringLiteral("/exam-page")))
            return failed(29);
        keys.settle();
        ExamController *exam = examOnScreen();
        if (!exam)
            return failed(30);
        // Three answers with the exam keys: A, next, B, next, C; each taken before the next.
        for (Qt::Key key : { Qt::Key_A, Qt::Key_N, Qt::Key_B, Qt::Key_N, Qt::Key_C }) {
            const int question = exam->getCurrentQuestionIndex(-1);
            keys.press(key);
            const bool taken = QTest::qWaitFor(
                [&] {
                    return key == Qt::Key_N ? exam->getCurrentQuestionIndex(-1) == question + 1
                                            : answerOnScreen(*exam) == QString(QChar(u'A' + (key - Qt::Key_A)));
                },
                5000);
            if (!taken)
                return failed(31);
        }
        // The copy with the last answer is durable once the store has nothing left to write.
        (void)QTest::qWaitFor([] { return PendingExamStore::instance().isIdle(); }, 10000);
        say("READY " + answersAndSeconds(*exam->sharedExam()));
        QTest::qWait(600000);
        return 0;
    }

    // Later starts: the pending exam is offered at home, or nothing is.
    // Past the launch actions' answer, the offer is made at once or never.
    if (!QTest::qWaitFor([] { return pendingExamHeard.has_value(); }, 15000))
        return failed(39);
    const bool offered =
        *pendingExamHeard && QTest::qWaitFor([&window] { return shownPopup(window, "notifyPendingExamDialog"); }, 5000);
    say("OFFERED " + QByteArray(offered ? "1" : "0"));

    if (!offered)
        return 0;
    if (!keys.tabTo(QStringLiteral("startNowButton")))
        return failed(40);
    keys.press(Qt::Key_Return);
    if (!waitForRoute(QStringLiteral("/exam-page")))
        return failed(41);
    keys.settle();
    ExamController *exam = examOnScreen();
    if (!exam)
        return failed(42);
    say("RESUMED " + answersAndSeconds(*exam->sharedExam()));
    if (phase == QLatin1String("submit")) {
        // S asks "Submit Exam", Y answers yes; the result dialog follows at once, the stored result
        // later.
        bool stored = false;
        QObject::connect(&exam->examActions(), &ExamActions::resultStored, &window, [&stored] { stored = true; });
        keys.press(Qt::Key_S);
        if (!QTest::qWaitFor([&window] { return shownPopup(window, "keyboardSubmitDialog"); }, 5000))
            return failed(43);
        keys.press(Qt::Key_Y);
        if (!QTest::qWaitFor([&window] { return shownPopup(window, "showResultDialog"); }, 15000))
            return failed(44);
        // The result is stored, then the pending copy's removal is asked: it is durable once the
        // store has nothing left to write.
        (void)QTest::qWaitFor([&stored] { return stored && PendingExamStore::instance().isIdle(); }, 15000);
        say("SUBMITTED");
        return 0;
    }
    say("WAITING");
    QTest::qWait(600000);
    return 0;
}

} // namespace

class TestExamRoad : public QObject
{
    Q_OBJECT

    QTemporaryDir _root;

    // Runs the child in the phase until it prints a line starting with until, then kills it (or
    // lets it end when until is empty). Gives its output.
    QByteArray runPhase(const QString &phase, const QByteArray &until)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BP_EXAM_ROAD_CHILD"), QStringLiteral("1"));
        env.insert(QStringLiteral("BP_EXAM_ROAD_PHASE"), phase);
        env.insert(QStringLiteral("BP_DATA_ROOT"), _root.path());
        env.insert(QStringLiteral("BP_MAIN_SERVER"), QStringLiteral("http://127.0.0.1:9/"));
        env.insert(QStringLiteral("BP_CONTENT_SERVER"), QStringLiteral("http://127.0.0.1:9/"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForStarted())
            return "not started";
        QByteArray output;
        if (until.isEmpty()) {
            child.waitForFinished(60000);
            return output + child.readAllStandardOutput() + "\nEXIT " + QByteArray::number(child.exitCode());
        }
        (void)QTest::qWaitFor(
            [&] {
                output += child.readAllStandardOutput();
                return output.contains("\n" + until) || output.startsWith(until)
                    || child.state() == QProcess::NotRunning;
            },
            90000);
        const bool ran = child.state() != QProcess::NotRunning;
        // (A pid of 0 would be this whole process group.)
        if (ran && child.processId() > 0)
            ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        output += child.readAllStandardOutput();
        if (!ran)
            output += "\nEXIT " + QByteArray::number(child.exitCode());
        return output;
    }
    static QByteArray lineOf(const QByteArray &output, const QByteArray &start)
    {
        for (const QByteArray &line : output.split('\n'))
            if (line.startsWith(start))
                return line.mid(start.size());
        return {};
    }

private slots:
    void keyboardRoadSurvivesKills()
    {
        QVERIFY(_root.isValid());
        const QByteArray started = runPhase("start", "READY ");
        const QByteArray ready = lineOf(started, "READY ");
        QVERIFY2(ready.startsWith("3 "), started.constData());
        const int seconds = ready.mid(2).toInt();
        QVERIFY2(seconds > 0 && seconds <= 120 * 60, started.constData());

        // Killed again before a new answer: offered again, the same answers and seconds.
        for (int run = 0; run < 2; ++run) {
            const QByteArray resumed = runPhase("resume", "WAITING");
            QVERIFY2(lineOf(resumed, "OFFERED ") == "1", resumed.constData());
            QCOMPARE(lineOf(resumed, "RESUMED "), ready);
        }

        const QByteArray submitted = runPhase("submit", {});
        QCOMPARE(lineOf(submitted, "RESUMED "), ready);
        QVERIFY2(submitted.contains("SUBMITTED"), submitted.constData());
        const QByteArray after = runPhase("check", {});
        QVERIFY2(lineOf(after, "OFFERED ") == "0", after.constData());
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("BP_EXAM_ROAD_CHILD")) {
        QGuiApplication app(argc, argv);
        const int code = runChild(qEnvironmentVariable("BP_EXAM_ROAD_PHASE"));
        say("EXIT " + QByteArray::number(code));
        QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit");
        std::_Exit(code);
    }
    QGuiApplication app(argc, argv);
    TestExamRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_exam_road.moc"
