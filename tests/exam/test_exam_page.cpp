// The exam page pushed through the Router and driven by keys and clicks: its tabs, countdown,
// keys, calculator, menu, submit dialogs, time-out and exit rules. With BP_SCREENSHOT_DIR set
// (under Xvfb) the page, its sheet and dialogs are saved as pictures, light and dark.
#include "one_dialog.h"
#include "app_root.h"
#include "contrast_ratio.h"
#include "exam_fixtures.h"
#include "exam_storage_fixture.h"
#include "exam_test_fixture.h"
#include "held_key.h"
#include "qml_items.h"
#include "qml_view.h"
#include "screenshots.h"
#include "test_registry.h"
#include "test_routes.h"
#include "warning_watch.h"

#include "core/dialogs/dialog_service.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/streak/record_streak.h"
#include "fake_study_days.h"
#include "core/partners/partner_params.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "exam/completion/event_completion_greeting.h"
#include "exam/page/exam_page_controller.h"
#include "exam/session/exam_controller.h"
#include "model/page_args/exam_page_args.h"
#include "model/server/event.h"

#include <QDir>
#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace std::chrono_literals;
using namespace examtest;

namespace {

// The answers of a subject in question order ("-" for none).
QString answersOf(const ExamCourse &subject)
{
    QString out;
    for (const Question &question : *subject.questions) {
        const QuestionActivity *activity = subject.questionAttemptHandler.getActivity(question);
        out += activity && activity->attempt ? *activity->attempt : QStringLiteral("-");
    }
    return out;
}

// A question whose table states its size, and the least height each table of it is drawn at, in
// the order the tables start.
struct SizedTableQuestion
{
    const char *html;
    const char *sign; // a text of its table only
    QList<double> least;
};

// The ways content states a table's size, a question each: the table's height, its style's width
// and height, its cells' heights, and the cells' heights of a table nested in a cell.
const SizedTableQuestion sizedTableQuestions[] = {
    { "<p>The table gives the extension of a spring.</p><table height=\"300\"><tr><th>Load (N)</th>"
      "<th>Extension (cm)</th></tr><tr><td>2</td><td>0.5</td></tr><tr><td>4</td><td>1.0</td></tr></table>",
      "Load (N)",
      { 300 } },
    { "<table style=\"width:400px;height:250px\"><tr><th>Substance</th><th>Specific heat capacity</th></tr>"
      "<tr><td>Water</td><td>4200 J/kg K</td></tr><tr><td>Copper</td><td>390 J/kg K</td></tr></table>",
      "Substance",
      { 250 } },
    { "<table width=\"100%\"><tr><td height=\"80\">Mass</td><td height=\"80\">20 g</td></tr>"
      "<tr><td height=\"80\">Volume</td><td>25 cm<sup>3</sup></td></tr></table>",
      "Volume",
      { 160 } },
    { "<table><tr><td>Readings</td><td><table width=\"300\"><tr><td height=\"90\">1.2 V</td>"
      "<td height=\"90\">0.4 A</td></tr></table></td></tr></table>",
      "Readings",
      { 90, 90 } },
};

// One subject (course 1, paper 10) of the sized-table questions, numbered from 1, then a question
// without a table.
ExamCourse sizedTableSubject()
{
    std::vector<Question> questions;
    int number = 0;
    for (const SizedTableQuestion &sized : sizedTableQuestions) {
        ++number;
        Json json { { "id", 100 + number },    { "course_session_id", 10 }, { "question", sized.html },
                    { "question_no", number }, { "option_a", "a" },         { "option_b", "b" },
                    { "option_c", "c" },       { "option_d", "d" },         { "answer", "A" } };
        questions.push_back(Question::fromJson(json));
    }
    questions.push_back(plainQuestion(100 + number + 1, 10, "A", std::nullopt, number + 1));
    ExamCourse::Args args;
    args.questions = questions;
    return ExamCourse(course(1, "Physics"), paper(10, 1), int(questions.size()), makeActivityMap(), args);
}

// The tables of a text view's document in the order they start.
QList<QTextTable *> tablesIn(QTextFrame *frame)
{
    QList<QTextTable *> tables;
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            tables.append(table);
        tables += tablesIn(child);
    }
    return tables;
}

}

class TestExamPage : public QObject
{
    Q_OBJECT

    // Routes whose pages are not under test here show the placeholder page.
    std::optional<TestRoutes> _standIns;

    std::unique_ptr<ExamStores> stores;
    std::unique_ptr<ExamControllerRig> rig;
    std::unique_ptr<QmlView> view;
    std::shared_ptr<Exam> running;
    QList<int> streakDays;
    std::unique_ptr<FakeStudyDayRecorder> recorder;

    // Pushes the exam page over a first page, as a preparation page would.
    QQuickItem *open(std::shared_ptr<Exam> exam, QSize size = QSize(1280, 720), bool resumed = false)
    {
        running = std::move(exam);
        view.reset();
        view = std::make_unique<QmlView>();
        view->window().resize(size);
        if (!loadAppRoot(*view, QString()))
            qWarning().noquote() << view->errors();
        view->root()->setSize(QSizeF(size));
        Router::instance().push(QStringLiteral("/home"));
        QQuickItem *page = Router::instance().push(QStringLiteral("/exam-page"),
                                                   QVariant::fromValue(ExamPageDto { running, resumed }));
        return page;
    }
    bool stackBusy() const
    {
        auto *stack = view->root()->property("stackView").value<QObject *>();
        return !stack || stack->property("busy").toBool();
    }
    QQuickItem *page() const { return Router::instance().currentItem(); }
    ExamController *controller() const
    {
        QQuickItem *shown = itemNamed(view->window().contentItem(), QStringLiteral("examPage"));
        return shown ? shown->property("controller").value<ExamController *>() : nullptr;
    }
    QQuickItem *item(const QString &name) const
    {
        return itemNamed(view->window().contentItem(), name, ItemVisibility::VisibleOnly);
    }
    QObject *object(const QString &name) const { return findDeep(view->window().contentItem(), name); }
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY(target->isVisible());
        QVERIFY(clickItem(target));
    }
    void key(int code, bool autoRepeat = false)
    {
        const QString text =
            code >= Qt::Key_A && code <= Qt::Key_Z ? QString(QChar(u'a' + (code - Qt::Key_A))) : QString();
        if (!autoRepeat) {
            QTest::keyClick(&view->window(), Qt::Key(code));
            return;
        }
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text, true);
        QCoreApplication::sendEvent(&view->window(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text, true);
        QCoreApplication::sendEvent(&view->window(), &release);
    }
    // The top dialog of the dialog service, or nullptr.
    QObject *topDialog() const
    {
        QObject *host = object(QStringLiteral("dialogHost"));
        if (!host || !DialogService::instance().isDialogOpen())
            return nullptr;
        QVariant dialog;
        QMetaObject::invokeMethod(host, "topDialog", Q_RETURN_ARG(QVariant, dialog));
        return dialog.value<QObject *>();
    }
    QString topDialogName() const { return topDialog() ? topDialog()->objectName() : QString(); }
    QString topDialogTitle() const { return topDialog() ? topDialog()->property("title").toString() : QString(); }
    // A control of the dialog on top (only one dialog is open at a time here).
    QQuickItem *inTopDialog(const QString &name) const { return topDialog() ? item(name) : nullptr; }
    void grab(const QString &name) { QVERIFY(screenshots::save(*view, name)); }
    // Whether the page or one of its controls holds the focus, so that the exam keys reach it.
    bool pageHoldsFocus() const { return focusWithin(view->window(), page()); }
    // Waits for the page's first frame (the countdown starts then), the end of the push and the
    // focus on the page.
    void waitForStart()
    {
        QTRY_VERIFY(!stackBusy());
        if (running->examProperty.useTimer)
            QTRY_VERIFY(controller() && controller()->isRunning());
        QTRY_VERIFY(pageHoldsFocus());
    }
    // The question on screen, sized-table question `index`: each of its tables is drawn at least
    // as high as it states, and its table box stands as high as its text.
    void checkSizedTables(int index)
    {
        const QList<double> least = sizedTableQuestions[index].least;
        QList<double> heights;
        QQuickItem *edit = nullptr;
        const auto drawn = [&] {
            heights.clear();
            const QList<QQuickItem *> edits =
                itemsNamed(item(QStringLiteral("questionHtml")), QStringLiteral("htmlTableText"));
            edit = edits.size() == 1 ? edits[0] : nullptr;
            if (!edit || !edit->property("text").toString().contains(QLatin1String(sizedTableQuestions[index].sign)))
                return false;
            QTextDocument *document = edit->property("textDocument").value<QQuickTextDocument *>()->textDocument();
            for (QTextTable *table : tablesIn(document->rootFrame()))
                heights << document->documentLayout()->frameBoundingRect(table).height();
            if (heights.size() != least.size())
                return false;
            for (qsizetype i = 0; i < heights.size(); ++i)
                if (heights[i] < least[i])
                    return false;
            return edit->implicitHeight() >= least[0];
        };
        QTRY_VERIFY2(drawn(),
                     qPrintable(QStringLiteral("question %1: tables %2 high, at least %3")
                                    .arg(index + 1)
                                    .arg(QDebug::toString(heights), QDebug::toString(least))));
        QVERIFY(waitSettled(edit));
        QCOMPARE(edit->parentItem()->parentItem()->height(), edit->implicitHeight() + 10);
    }
    // Waits until the overlays over the page are closed and the page has taken the focus back.
    void waitForKeysBack()
    {
        QTRY_VERIFY(!page()->property("overlayOpen").toBool());
        QTRY_VERIFY(pageHoldsFocus());
    }

private slots:
    void initTestCase() { _standIns.emplace(QStringList { QStringLiteral("/home") }); }
    void cleanupTestCase() { _standIns.reset(); }
    void init()
    {
        stores = std::make_unique<ExamStores>();
        stores->server.on(individualPath, StandInServer::Reply::json(R"({"success":true,"message":"Uploaded"})"));
        rig = std::make_unique<ExamControllerRig>();
        streakDays.clear();
        recorder = std::make_unique<FakeStudyDayRecorder>([this](StreakType kind, QDateTime) -> QCoro::Task<> {
            streakDays << int(kind);
            co_return;
        });
    }
    void cleanup()
    {
        // A submitted result is uploaded to the stand-in server before it goes.
        if (running && running->examResult && running->examResult->id)
            QTRY_COMPARE(running->examResult->is_uploaded, 1);
        view.reset();
        running.reset();
        recorder.reset();
        rig.reset();
        stores.reset();
        Theme::instance().setMode(Theme::Light);
    }

    // Opening: a fresh exam writes no copy and removes none (an older pending exam stays until
    // the first answer), one tab per subject by course code, the title by mode, the countdown in a timed exam only,
    // and the middle button by mode.
    void opening_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("timer");
        QTest::addColumn<QString>("submitLabel"); // "" when there is none
        QTest::addColumn<QString>("firstWrite");
        QTest::newRow("exam") << "exam"
                              << "Exam" << true << "Submit exam"
                              << "";
        QTest::newRow("study: no countdown, no submit button") << "study"
                                                               << "Study" << false << ""
                                                               << "";
    }
    void opening()
    {
        QFETCH(QString, mode);
        QFETCH(QString, title);
        QFETCH(bool, timer);
        QFETCH(QString, submitLabel);
        QFETCH(QString, firstWrite);
        QVERIFY(open(exam({ subject(1, 3, 100), subject(2, 2, 200) }, 90, mode)));
        waitForStart();
        QCOMPARE(rig->store.writes.value(0), firstWrite);
        QCOMPARE(page()->property("title").toString(), title);
        QVERIFY(item(QStringLiteral("examSubjectTab_0")));
        QCOMPARE(item(QStringLiteral("examSubjectTab_0"))->property("text").toString(), QStringLiteral("English"));
        QCOMPARE(item(QStringLiteral("examSubjectTab_1"))->property("text").toString(), QStringLiteral("Maths"));
        QCOMPARE(item(QStringLiteral("examTimerDisplay")) != nullptr, timer);
        if (timer)
            QCOMPARE(item(QStringLiteral("examTimerText"))->property("text").toString(), QStringLiteral("01:30:00"));
        QQuickItem *submit = item(QStringLiteral("examSubmitButton"));
        QCOMPARE(submit ? submit->property("label").toString() : QString(), submitLabel);
        QVERIFY(item(QStringLiteral("examPreviousButton")));
        QVERIFY(item(QStringLiteral("examNextButton")));
        QCOMPARE(itemsNamed(view->window().contentItem(), QStringLiteral("examCoursePage")).size(), 2);
    }

    // A resumed exam opens with its answers: its copy is written again at once, never removed, so
    // the program stopping before the next answer loses nothing.
    void resumedExamKeepsItsCopy()
    {
        const std::shared_ptr<Exam> resumed =
            exam({ subject(1, 3, 100), subject(2, 2, 200) }, 90, QStringLiteral("exam"));
        ExamCourse &first = resumed->exam_courses.front();
        first.questionAttemptHandler.setAttempt(first.questions->at(1), QStringLiteral("C"));
        const QString answered = QStringLiteral("%1=C").arg(first.questions->at(1).id);
        QVERIFY(open(resumed));
        waitForStart();
        QVERIFY(!rig->store.writes.contains(QStringLiteral("remove")));
        QCOMPARE(rig->store.writes.value(0), QStringLiteral("save:") + answered);
    }

    // A fresh exam owns no pending copy until its first answer writes one: left or submitted
    // without an answer, it leaves the older exam's copy as it is. A resumed exam writes its copy
    // at once, answered or not, and removes it when cancelled.
    void pendingCopyBelongsToItsExam_data()
    {
        QTest::addColumn<bool>("resumed");
        QTest::addColumn<QString>("steps"); // keys, then "cancel" or "submit"
        QTest::addColumn<QStringList>("writes");
        QTest::newRow("fresh, answered") << false << "A" << QStringList { "save:100=A" };
        QTest::newRow("fresh, cancelled unanswered") << false << "cancel" << QStringList();
        QTest::newRow("fresh, submitted unanswered") << false << "submit" << QStringList();
        QTest::newRow("fresh, answered, then cancelled")
            << false << "A cancel" << QStringList { "save:100=A", "remove" };
        QTest::newRow("fresh, answered, then submitted")
            << false << "A submit" << QStringList { "save:100=A", "remove" };
        QTest::newRow("resumed unanswered, cancelled") << true << "cancel" << QStringList { "save:", "remove" };
    }
    void pendingCopyBelongsToItsExam()
    {
        QFETCH(bool, resumed);
        QFETCH(QString, steps);
        QFETCH(QStringList, writes);
        QVERIFY(open(exam({ subject(1, 3, 100) }), QSize(1280, 720), resumed));
        waitForStart();
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            if (step == QStringLiteral("cancel")) {
                click(item(QStringLiteral("customAppBarBack")));
                QTRY_COMPARE(topDialogTitle(), QStringLiteral("Cancel exam?"));
                click(inTopDialog(QStringLiteral("dialogContinue")));
                QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/home"));
            } else if (step == QStringLiteral("submit")) {
                QSignalSpy stored(&controller()->examActions(), &ExamActions::resultStored);
                key(Qt::Key_S);
                QTRY_COMPARE(topDialogName(), QStringLiteral("keyboardSubmitDialog"));
                key(Qt::Key_Y);
                QTRY_COMPARE(stored.count(), 1);
            } else {
                key(Qt::Key_A + (step.at(0).unicode() - u'A'));
            }
        }
        QTRY_VERIFY(rig->store.isIdle());
        QCOMPARE(rig->store.writes, writes);
    }

    // Keys on the page: letters ("r" before a key marks it as an auto-repeat), then the first
    // subject's question on screen and its answers.
    void keys_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("question");
        QTest::addColumn<QString>("answers");
        QTest::newRow("answer, next, answer, change") << "exam"
                                                      << "ANBD" << 1 << "AD-";
        QTest::newRow("no key for E and other letters") << "exam"
                                                        << "EXZ" << 0 << "---";
        QTest::newRow("previous at the first question") << "exam"
                                                        << "PPB" << 0 << "B--";
        QTest::newRow("next at the last question") << "exam"
                                                   << "NNNNNC" << 2 << "--C";
        QTest::newRow("auto-repeats ignored") << "exam"
                                              << "NrNrNrAA" << 1 << "-A-";
        QTest::newRow("study answers too") << "study"
                                           << "NCP" << 0 << "-C-";
        QTest::newRow("review: letters answer nothing, N and P move") << "review"
                                                                      << "ANBNPD" << 1 << "---";
    }
    void keys()
    {
        QFETCH(QString, mode);
        QFETCH(QString, keys);
        QFETCH(int, question);
        QFETCH(QString, answers);
        QVERIFY(open(exam({ subject(1, 3, 100), subject(2, 2, 200) }, 60, mode)));
        waitForStart();
        bool repeat = false;
        for (const QChar letter : keys) {
            if (letter == u'r') {
                repeat = true;
                continue;
            }
            key(Qt::Key_A + (letter.unicode() - u'A'), repeat);
            repeat = false;
        }
        QCOMPARE(controller()->getCurrentQuestionIndex(0), question);
        QCOMPARE(answersOf(running->exam_courses[0]), answers);
        QCOMPARE(answersOf(running->exam_courses[1]), QStringLiteral("--"));
        QVERIFY(!DialogService::instance().isDialogOpen());
    }

    // A held key acts once, as X delivers it: a press, then further presses of the same key that
    // are not marked as auto-repeats, or unmarked release and press pairs of one instant, then the
    // release ("+N" presses N, "-N" releases it, "~N" is such a pair). A press after the release
    // acts again; two keys held together each act once.
    void heldKeys_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("question");
        QTest::addColumn<QString>("answers");
        QTest::newRow("held N moves one question") << "+N +N +N +N +N -N" << 1 << "---";
        QTest::newRow("N again after its release") << "+N +N +N -N +N +N -N" << 2 << "---";
        QTest::newRow("held P moves one back") << "+N -N +N -N +P +P +P +P -P" << 1 << "---";
        QTest::newRow("A held while N is pressed answers only the first question")
            << "+A +A +N +A +N +A -N +A -A" << 1 << "A--";
        QTest::newRow("both released, then the next answer") << "+A +N +A +N -A -N +C +C -C" << 1 << "AC-";
        QTest::newRow("X's unmarked pairs: held N moves one question") << "+N ~N ~N ~N -N" << 1 << "---";
        QTest::newRow("X's unmarked pairs: N again after its release") << "+N ~N -N +N ~N -N" << 2 << "---";
        QTest::newRow("X's unmarked pairs: held P moves one back") << "+N -N +N -N +P ~P ~P ~P -P" << 1 << "---";
        QTest::newRow("X's unmarked pairs: A held, then N held") << "+A ~A ~A +N ~N ~N -N -A +C ~C -C" << 1 << "AC-";
    }
    void heldKeys()
    {
        QFETCH(QString, events);
        QFETCH(int, question);
        QFETCH(QString, answers);
        QVERIFY(open(exam({ subject(1, 3, 100) })));
        waitForStart();
        quint64 &time = xKeyClock();
        for (const QString &event : events.split(QLatin1Char(' '))) {
            const auto code = Qt::Key(event.at(1).unicode());
            time += 40;
            if (event.startsWith(QLatin1Char('~')))
                sendXKey(&view->window(), QEvent::KeyRelease, code, time);
            sendXKey(&view->window(), event.startsWith(QLatin1Char('-')) ? QEvent::KeyRelease : QEvent::KeyPress, code,
                     time);
        }
        QCOMPARE(controller()->getCurrentQuestionIndex(0), question);
        QCOMPARE(answersOf(running->exam_courses[0]), answers);
        QVERIFY(!DialogService::instance().isDialogOpen());
    }

    // A held S opens the submit dialog once, and a held Y in it submits once; a held Enter or Space
    // works a calculator key once.
    void heldKeysInTheDialogAndTheCalculator()
    {
        QVERIFY(open(exam({ subject(1, 3, 100) })));
        waitForStart();
        click(item(QStringLiteral("examCalculatorButton")));
        QTRY_VERIFY(item(QStringLiteral("calculatorKey_7")));
        item(QStringLiteral("calculatorKey_7"))->forceActiveFocus(Qt::TabFocusReason);
        holdKey(&view->window(), Qt::Key_Return, 4);
        QCOMPARE(item(QStringLiteral("calculatorDisplay"))->property("text").toString(), QStringLiteral("7"));
        // Space works a focused key as it goes up, which it does once.
        holdKey(&view->window(), Qt::Key_Space, 4);
        QTRY_COMPARE(item(QStringLiteral("calculatorDisplay"))->property("text").toString(), QStringLiteral("77"));
        key(Qt::Key_Escape);
        waitForKeysBack();

        int opened = 0;
        connect(&DialogService::instance(), &DialogService::openRequested, view->root(),
                [&opened](int, const QString &url, const QVariant &, bool) {
                    opened += url.endsWith(QLatin1String("KeyboardSubmitDialog.qml"));
                });
        pressXKey(&view->window(), Qt::Key_S);
        QTRY_COMPARE(topDialogName(), QStringLiteral("keyboardSubmitDialog"));
        repeatXKey(&view->window(), Qt::Key_S, 4);
        releaseXKey(&view->window(), Qt::Key_S);
        QVERIFY(waitPostedEvents());
        QCOMPARE(opened, 1);
        holdKey(&view->window(), Qt::Key_Y, 4);
        QTRY_VERIFY(controller()->isSubmitted());
        QVERIFY(waitPostedEvents());
        QCOMPARE(opened, 1);
    }

    // The letters act whatever control of the page holds the focus; tabs keep their own question.
    void lettersActOverFocusedControlsAndTabsKeepTheirQuestion()
    {
        QVERIFY(open(exam({ subject(1, 3, 100), subject(2, 2, 200) })));
        waitForStart();
        item(QStringLiteral("examNextButton"))->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_N);
        key(Qt::Key_B);
        click(item(QStringLiteral("examSubjectTab_1")));
        QTRY_COMPARE(controller()->currentSubjectIndex(), 1);
        key(Qt::Key_C);
        key(Qt::Key_N);
        QCOMPARE(controller()->getCurrentQuestionIndex(1), 1);
        click(item(QStringLiteral("examSubjectTab_0")));
        QTRY_COMPARE(controller()->currentSubjectIndex(), 0);
        QCOMPARE(controller()->getCurrentQuestionIndex(0), 1);
        QCOMPARE(answersOf(running->exam_courses[0]), QStringLiteral("-B-"));
        QCOMPARE(answersOf(running->exam_courses[1]), QStringLiteral("C-"));
        // A focused subject tab switches with the arrow keys.
        item(QStringLiteral("examSubjectTab_0"))->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Right);
        QTRY_COMPARE(controller()->currentSubjectIndex(), 1);
        key(Qt::Key_Left);
        QTRY_COMPARE(controller()->currentSubjectIndex(), 0);
        // The navigation buttons by pointer.
        click(item(QStringLiteral("examPreviousButton")));
        QCOMPARE(controller()->getCurrentQuestionIndex(0), 0);
        click(item(QStringLiteral("examNextButton")));
        click(item(QStringLiteral("examNextButton")));
        QCOMPARE(controller()->getCurrentQuestionIndex(0), 2);
    }

    // No key changes an answer or the question under the calculator, the menu or a dialog; once
    // it is closed (Escape), the keys work again.
    void keysDoNothingUnderOverlays_data()
    {
        QTest::addColumn<QString>("overlay");
        QTest::newRow("calculator") << "examCalculatorButton";
        QTest::newRow("menu") << "examMenuButton";
        QTest::newRow("submit confirmation") << "examSubmitButton";
    }
    void keysDoNothingUnderOverlays()
    {
        QFETCH(QString, overlay);
        QVERIFY(open(exam({ subject(1, 3, 100) })));
        waitForStart();
        click(item(overlay));
        QTRY_VERIFY(page()->property("overlayOpen").toBool());
        for (int code : { Qt::Key_A, Qt::Key_N, Qt::Key_B, Qt::Key_P, Qt::Key_S })
            key(code);
        QCOMPARE(answersOf(running->exam_courses[0]), QStringLiteral("---"));
        QCOMPARE(controller()->getCurrentQuestionIndex(0), 0);
        QVERIFY(!controller()->isSubmitted());
        QVERIFY(topDialogName() != QStringLiteral("keyboardSubmitDialog"));
        key(Qt::Key_Escape);
        waitForKeysBack();
        QVERIFY(!controller()->isSubmitted());
        key(Qt::Key_A);
        QTRY_COMPARE(answersOf(running->exam_courses[0]), QStringLiteral("A--"));
    }

    // The calculator sheet: keys typed into it stay there; each opening starts empty.
    void calculatorSheet()
    {
        QVERIFY(open(exam({ subject(1, 3, 100) })));
        waitForStart();
        click(item(QStringLiteral("examCalculatorButton")));
        QTRY_VERIFY(item(QStringLiteral("calculator")));
        QTRY_COMPARE(view->window().activeFocusItem()->objectName(), QStringLiteral("calculatorKey_AC"));
        for (const char *label : { "7", "x", "6" })
            click(item(QStringLiteral("calculatorKey_") + QString::fromLatin1(label)));
        click(item(QStringLiteral("calculatorKey_=")));
        QCOMPARE(item(QStringLiteral("calculatorDisplay"))->property("text").toString(), QStringLiteral("42"));
        grab(QStringLiteral("exam_calculator.png"));
        key(Qt::Key_Escape);
        QTRY_VERIFY(!item(QStringLiteral("calculator")));
        click(item(QStringLiteral("examCalculatorButton")));
        QTRY_VERIFY(item(QStringLiteral("calculatorDisplay")));
        QCOMPARE(item(QStringLiteral("calculatorDisplay"))->property("text").toString(), QString());
        QCOMPARE(answersOf(running->exam_courses[0]), QStringLiteral("---"));
    }

    // S opens the confirmation that answers to Y and R; Y submits once, R returns.
    void keyboardSubmit_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("keys"); // after S
        QTest::addColumn<bool>("submitted");
        QTest::newRow("Y submits") << "exam"
                                   << "Y" << true;
        QTest::newRow("Y twice submits once") << "exam"
                                              << "YY" << true;
        QTest::newRow("R returns") << "exam"
                                   << "R" << false;
        QTest::newRow("other keys do nothing, then R") << "exam"
                                                       << "ANSR" << false;
        QTest::newRow("study mode submits by key") << "study"
                                                   << "Y" << true;
    }
    void keyboardSubmit()
    {
        QFETCH(QString, mode);
        QFETCH(QString, keys);
        QFETCH(bool, submitted);
        QVERIFY(open(exam({ subject(1, 3, 100), subject(2, 2, 200) }, 60, mode)));
        waitForStart();
        key(Qt::Key_B);
        QSignalSpy submissions(&controller()->examActions(), &ExamActions::submitted);
        key(Qt::Key_S);
        QTRY_COMPARE(topDialogName(), QStringLiteral("keyboardSubmitDialog"));
        for (const QChar letter : keys)
            key(Qt::Key_A + (letter.unicode() - u'A'));
        QCOMPARE(submissions.count(), submitted ? 1 : 0);
        QCOMPARE(controller()->isSubmitted(), submitted);
        QCOMPARE(answersOf(running->exam_courses[0]), QStringLiteral("B--"));
        QCOMPARE(controller()->getCurrentQuestionIndex(0), 0);
        if (submitted) {
            QTRY_COMPARE(topDialogName(), QStringLiteral("showResultDialog"));
            QCOMPARE(page()->property("title").toString(), QStringLiteral("Review"));
            QTRY_COMPARE(stores->count(QStringLiteral("SELECT COUNT(*) FROM exam_result")), 1);
            // In review S opens the result dialog again.
            key(Qt::Key_Escape);
            QTRY_VERIFY(!DialogService::instance().isDialogOpen());
            waitForKeysBack();
            key(Qt::Key_S);
            QTRY_COMPARE(topDialogName(), QStringLiteral("showResultDialog"));
            QCOMPARE(DialogService::instance().openCount(), 1);
        } else {
            QTRY_VERIFY(!DialogService::instance().isDialogOpen());
            waitForKeysBack();
            QVERIFY(controller()->isRunning() || mode == QStringLiteral("study"));
            key(Qt::Key_N);
            QCOMPARE(controller()->getCurrentQuestionIndex(0), 1);
        }
    }

    // The buttons of the keyboard confirmation work as in the ordinary one.
    void keyboardSubmitButtons()
    {
        QVERIFY(open(exam({ subject(1, 3, 100) })));
        waitForStart();
        key(Qt::Key_S);
        QTRY_COMPARE(topDialogName(), QStringLiteral("keyboardSubmitDialog"));
        grab(QStringLiteral("exam_keyboard_submit.png"));
        click(inTopDialog(QStringLiteral("dialogCancel")));
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        QVERIFY(!controller()->isSubmitted());
        waitForKeysBack();
        key(Qt::Key_S);
        QTRY_COMPARE(topDialogName(), QStringLiteral("keyboardSubmitDialog"));
        click(inTopDialog(QStringLiteral("dialogContinue")));
        QTRY_VERIFY(controller()->isSubmitted());
        QTRY_COMPARE(topDialogName(), QStringLiteral("showResultDialog"));
    }

    // The submit button asks "Submit Exam"; "No" keeps the exam, "Yes" submits and shows the
    // result; then the button reads "View results" and opens the result dialog.
    void submitButton()
    {
        QVERIFY(open(exam({ subject(1, 3, 100), subject(2, 2, 200) })));
        waitForStart();
        key(Qt::Key_A);
        click(item(QStringLiteral("examSubmitButton")));
        QTRY_COMPARE(topDialogTitle(), QStringLiteral("Submit Exam"));
        QCOMPARE(inTopDialog(QStringLiteral("dialogMessage"))->property("text").toString(),
                 QStringLiteral("Do you want to submit and end the exam now?"));
        click(inTopDialog(QStringLiteral("dialogCancel")));
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        QVERIFY(!controller()->isSubmitted());
        click(item(QStringLiteral("examSubmitButton")));
        QTRY_COMPARE(topDialogTitle(), QStringLiteral("Submit Exam"));
        click(inTopDialog(QStringLiteral("dialogContinue")));
        QTRY_COMPARE(topDialogName(), QStringLiteral("showResultDialog"));
        QVERIFY(!controller()->isRunning());
        QTRY_COMPARE(item(QStringLiteral("examSubmitButton"))->property("label").toString(),
                     QStringLiteral("View results"));
        QVERIFY(!item(QStringLiteral("examTimerDisplay")));
        QCOMPARE(inTopDialog(QStringLiteral("resultHeroScore"))->property("text").toString(),
                 QStringLiteral("33 / 200"));
        click(inTopDialog(QStringLiteral("resultDialogClose")));
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        click(item(QStringLiteral("examSubmitButton")));
        QTRY_COMPARE(topDialogName(), QStringLiteral("showResultDialog"));
        QTRY_COMPARE(stores->count(QStringLiteral("SELECT COUNT(*) FROM exam_result")), 1);
        // A subject tile leaves the dialog for the subject's details above the exam page.
        click(inTopDialog(QStringLiteral("resultSubjectTile_0")));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/subject-result-details-page"));
        QVERIFY(!DialogService::instance().isDialogOpen());
        QCOMPARE(Router::instance().routeNames(),
                 (QStringList { QStringLiteral("/home"), QStringLiteral("/exam-page"),
                                QStringLiteral("/subject-result-details-page") }));
    }

    // The countdown's end submits the exam: an open confirmation or calculator goes, the result
    // dialog comes.
    void timeOut_data()
    {
        QTest::addColumn<QString>("openFirst"); // a control to press before the time runs out
        QTest::newRow("nothing open") << "";
        QTest::newRow("under the submit confirmation") << "examSubmitButton";
        QTest::newRow("under the calculator") << "examCalculatorButton";
    }
    void timeOut()
    {
        QFETCH(QString, openFirst);
        QVERIFY(open(exam({ subject(1, 3, 100) }, 1)));
        waitForStart();
        QCOMPARE(item(QStringLiteral("examTimerText"))->property("text").toString(), QStringLiteral("00:01:00"));
        key(Qt::Key_C);
        if (!openFirst.isEmpty()) {
            click(item(openFirst));
            QTRY_VERIFY(page()->property("overlayOpen").toBool());
        }
        rig->timers.advance(59s);
        QVERIFY(!controller()->isSubmitted());
        QCOMPARE(item(QStringLiteral("examTimerText"))->property("text").toString(), QStringLiteral("00:00:01"));
        rig->timers.advance(1s);
        QVERIFY(controller()->isSubmitted());
        QTRY_COMPARE(topDialogName(), QStringLiteral("showResultDialog"));
        QCOMPARE(DialogService::instance().openCount(), 1);
        QTRY_VERIFY(!item(QStringLiteral("calculator")));
        QCOMPARE(running->examResult->score, 0);
        QTRY_COMPARE(stores->count(QStringLiteral("SELECT COUNT(*) FROM exam_result")), 1);
    }

    // Leaving a timed exam before submission asks "Cancel exam?": "Cancel" stays with the
    // countdown running, "Cancel exam" drops the pending copy and closes the page without a
    // study day. In the narrow frame too.
    void leavingBeforeSubmission_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("backButton");
        QTest::newRow("desktop frame") << QSize(1280, 720) << "customAppBarBack";
        QTest::newRow("narrow frame") << QSize(800, 720) << "appBarBack";
    }
    void leavingBeforeSubmission()
    {
        QFETCH(QSize, size);
        QFETCH(QString, backButton);
        QVERIFY(open(exam({ subject(1, 3, 100) }), size));
        waitForStart();
        key(Qt::Key_A);
        click(item(backButton));
        QTRY_COMPARE(topDialogTitle(), QStringLiteral("Cancel exam?"));
        QCOMPARE(inTopDialog(QStringLiteral("dialogContinue"))->property("label").toString(),
                 QStringLiteral("Cancel exam"));
        click(inTopDialog(QStringLiteral("dialogCancel")));
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/exam-page"));
        rig->timers.advance(5s);
        QCOMPARE(controller()->remainingSeconds(), 3595);
        const int writes = int(rig->store.writes.size());
        click(item(backButton));
        QTRY_COMPARE(topDialogTitle(), QStringLiteral("Cancel exam?"));
        click(inTopDialog(QStringLiteral("dialogContinue")));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/home"));
        QTRY_COMPARE(rig->store.writes.mid(writes), QStringList { QStringLiteral("remove") });
        // A study day is recorded as the exit is asked for, never later: none was.
        QVERIFY(streakDays.isEmpty());
    }

    // Two back actions in a row before submission open one "Cancel exam?" and end with none, the
    // exam running on: the second dismisses it, whether it reaches the dialog or, coming before
    // the dialog holds the keys, the page.
    void twoBackActionsOneDialog_data()
    {
        QTest::addColumn<QString>("first"); // the Back key or the app bar's back button
        // Escape to the window (the key a dialog answers on every platform), or Back sent to the
        // page itself.
        QTest::addColumn<QString>("second");
        QTest::newRow("Back, Escape") << "Back"
                                      << "Escape";
        QTest::newRow("back button, Escape") << "customAppBarBack"
                                             << "Escape";
        QTest::newRow("Back, Back to the page") << "Back"
                                                << "Back to the page";
        QTest::newRow("back button, Back to the page") << "customAppBarBack"
                                                       << "Back to the page";
    }
    void twoBackActionsOneDialog()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QVERIFY(open(exam({ subject(1, 3, 100) })));
        waitForStart();
        QSignalSpy opened(&DialogService::instance(), &DialogService::openRequested);
        QQuickItem *examPage = page();
        if (first == QLatin1String("Back"))
            key(Qt::Key_Back);
        else
            click(item(first));
        QCOMPARE(DialogService::instance().openCount(), 1);
        QCOMPARE(topDialogTitle(), QStringLiteral("Cancel exam?"));
        if (second == QLatin1String("Back to the page")) {
            QKeyEvent event(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
            QCoreApplication::sendEvent(examPage, &event);
        } else {
            QTRY_VERIFY(focusInOverlay(view->window()));
            key(Qt::Key_Escape);
        }
        QVERIFY(oneDialogOpenedAndClosed(opened));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/exam-page"));
        QVERIFY(controller()->isRunning());
    }

    // Once "Cancel exam?" is dismissed, by Escape or by the Back key (a second back action), the
    // keys work on the page as before it asked: a letter answers, and the Back key asks again.
    void keysAfterTheExitQuestionIsDismissed_data()
    {
        QTest::addColumn<int>("dismissal");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Back") << int(Qt::Key_Back);
    }
    void keysAfterTheExitQuestionIsDismissed()
    {
        QFETCH(int, dismissal);
        QVERIFY(open(exam({ subject(1, 3, 100) })));
        waitForStart();
        key(Qt::Key_Back);
        QTRY_COMPARE(topDialogTitle(), QStringLiteral("Cancel exam?"));
        QTRY_VERIFY(focusInOverlay(view->window()));
        key(dismissal);
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        waitForKeysBack();
        key(Qt::Key_B);
        QTRY_COMPARE(answersOf(running->exam_courses[0]), QStringLiteral("B--"));
        if (dismissal == Qt::Key_Back)
            QVERIFY(screenshots::saveLightAndDark(*view, QStringLiteral("exam_exit_question_dismissed")));
        key(Qt::Key_Back);
        QTRY_COMPARE(topDialogTitle(), QStringLiteral("Cancel exam?"));
        QVERIFY(controller()->isRunning());
    }

    // Return or Enter on a confirmation over a running exam presses the button with the focus, and
    // each such dialog opens with its focus shown on the answer that keeps the exam: the dialog
    // closes, the exam runs on with its answers, nothing is removed or submitted.
    void returnKeepsTheExam_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("opener"); // a button, or "S" for the key
        QTest::addColumn<int>("answerKey");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Cancel exam?, Return")
            << QSize(1280, 720) << "customAppBarBack" << int(Qt::Key_Return) << "confirmDialog";
        QTest::newRow("Cancel exam?, Enter")
            << QSize(1280, 720) << "customAppBarBack" << int(Qt::Key_Enter) << "confirmDialog";
        QTest::newRow("Cancel exam? in the narrow frame, Return")
            << QSize(800, 720) << "appBarBack" << int(Qt::Key_Return) << "confirmDialog";
        QTest::newRow("submit by the S key, Return")
            << QSize(1280, 720) << "S" << int(Qt::Key_Return) << "keyboardSubmitDialog";
        QTest::newRow("submit by the S key, Enter")
            << QSize(1280, 720) << "S" << int(Qt::Key_Enter) << "keyboardSubmitDialog";
    }
    void returnKeepsTheExam()
    {
        QFETCH(QSize, size);
        QFETCH(QString, opener);
        QFETCH(int, answerKey);
        QFETCH(QString, dialog);
        QVERIFY(open(exam({ subject(1, 3, 100) }), size));
        waitForStart();
        key(Qt::Key_A);
        const int writes = int(rig->store.writes.size());
        if (opener == QLatin1String("S"))
            key(Qt::Key_S);
        else
            click(item(opener));
        QTRY_COMPARE(topDialogName(), dialog);
        QQuickItem *keep = inTopDialog(QStringLiteral("dialogCancel"));
        QVERIFY(keep);
        QTRY_VERIFY2(keep->hasActiveFocus(), "the answer that keeps the exam has no focus");
        QVERIFY2(focusRingShown(keep), "the focus is not shown");
        if (answerKey == Qt::Key_Return && size.width() == 1280)
            QVERIFY(screenshots::saveLightAndDark(*view, QStringLiteral("exam_return_keeps_") + dialog));
        key(answerKey);
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/exam-page"));
        QVERIFY(!controller()->isSubmitted());
        QVERIFY(controller()->isRunning());
        QCOMPARE(answersOf(running->exam_courses[0]), QStringLiteral("A--"));
        QVERIFY2(!rig->store.writes.mid(writes).contains(QStringLiteral("remove")),
                 qPrintable(rig->store.writes.mid(writes).join(' ')));
        rig->timers.advance(5s);
        QCOMPARE(controller()->remainingSeconds(), 3595);
    }

    // After a submission, and in an untimed exam, leaving closes the page at once and records
    // a study day.
    void leavingAtOnce_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("submitFirst");
        QTest::newRow("after submission") << "exam" << true;
        QTest::newRow("study mode, not submitted") << "study" << false;
    }
    void leavingAtOnce()
    {
        QFETCH(QString, mode);
        QFETCH(bool, submitFirst);
        QVERIFY(open(exam({ subject(1, 3, 100) }, 60, mode)));
        waitForStart();
        if (submitFirst) {
            key(Qt::Key_S);
            QTRY_COMPARE(topDialogName(), QStringLiteral("keyboardSubmitDialog"));
            key(Qt::Key_Y);
            QTRY_COMPARE(topDialogName(), QStringLiteral("showResultDialog"));
            QTRY_COMPARE(stores->count(QStringLiteral("SELECT COUNT(*) FROM exam_result")), 1);
            key(Qt::Key_Escape);
            QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        }
        click(item(QStringLiteral("customAppBarBack")));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/home"));
        QVERIFY(!DialogService::instance().isDialogOpen());
        QTRY_COMPARE(streakDays, QList<int> { int(StreakType::exam) });
    }

    // A result that could not be stored is offered again when leaving: "Save" stores it and
    // closes the page, "No" gives it up (and the pending copy) and closes the page, Escape stays.
    void saveOfferWhenLeaving_data()
    {
        QTest::addColumn<QString>("answer"); // "continue", "cancel" or "escape"
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("storedRows");
        QTest::newRow("Save") << "continue" << true << 1;
        QTest::newRow("No") << "cancel" << true << 0;
        QTest::newRow("dismissed") << "escape" << false << 0;
    }
    void saveOfferWhenLeaving()
    {
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        QFETCH(int, storedRows);
        QVERIFY(open(exam({ subject(1, 3, 100) })));
        waitForStart();
        key(Qt::Key_A);
        // No active learner: the store fails.
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        QSignalSpy failed(&controller()->examActions(), &ExamActions::storeFailed);
        key(Qt::Key_S);
        QTRY_COMPARE(topDialogName(), QStringLiteral("keyboardSubmitDialog"));
        key(Qt::Key_Y);
        QTRY_COMPARE(failed.count(), 1);
        ActiveUserService::instance().setLocalUserId(learner);
        QTRY_COMPARE(topDialogName(), QStringLiteral("showResultDialog"));
        key(Qt::Key_Escape);
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        const int writes = int(rig->store.writes.size());
        click(item(QStringLiteral("customAppBarBack")));
        QTRY_COMPARE(topDialogTitle(), QStringLiteral("Save Result"));
        QCOMPARE(inTopDialog(QStringLiteral("dialogMessage"))->property("text").toString(),
                 QStringLiteral("Do you want to save this result?"));
        if (answer == QStringLiteral("escape"))
            key(Qt::Key_Escape);
        else
            click(inTopDialog(answer == QStringLiteral("continue") ? QStringLiteral("dialogContinue")
                                                                   : QStringLiteral("dialogCancel")));
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        QTRY_COMPARE(Router::instance().currentRouteName(),
                     closes ? QStringLiteral("/home") : QStringLiteral("/exam-page"));
        if (storedRows > 0)
            QTRY_COMPARE(stores->count(QStringLiteral("SELECT COUNT(*) FROM exam_result")), storedRows);
        // A store would have been asked as the dialog answered: once the database has done what
        // it was asked before now, the count is final.
        stores->awaitQueuedJobs();
        QCOMPARE(stores->count(QStringLiteral("SELECT COUNT(*) FROM exam_result")), storedRows);
        if (answer == QStringLiteral("cancel"))
            QTRY_COMPARE(rig->store.writes.mid(writes), QStringList { QStringLiteral("remove") });
        if (answer == QStringLiteral("escape"))
            QCOMPARE(rig->store.writes.mid(writes), QStringList());
    }

    // An event that hides its results: the completion page greets the candidate (the learner
    // has no username here) and "Back to challenges" returns to the exam page in its mode.
    void eventHidingResults()
    {
        auto hidden = exam({ subject(1, 3, 100) });
        hidden->event = hidingEvent();
        QVERIFY(open(hidden));
        waitForStart();
        key(Qt::Key_S);
        QTRY_COMPARE(topDialogName(), QStringLiteral("keyboardSubmitDialog"));
        key(Qt::Key_Y);
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/event-exam-completed-message-page"));
        QVERIFY(!DialogService::instance().isDialogOpen());
        QTRY_VERIFY(item(QStringLiteral("completedGreeting")));
        QCOMPARE(item(QStringLiteral("completedGreeting"))->property("text").toString(),
                 QStringLiteral("Well done, Ada!"));
        QTRY_VERIFY(!stackBusy());
        click(item(QStringLiteral("completedBackButton")));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/exam-page"));
        QCOMPARE(running->mode, QStringLiteral("exam"));
        QVERIFY(running->examResult.has_value());
    }

    // Back on the page of an event that hides its results, "Submit exam" and S ask the submit
    // confirmation again and lead to the completion page again: the scores never show.
    void eventHidingResultsStayHidden_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("S, then Y") << true;
        QTest::newRow("Submit exam, then Yes") << false;
    }
    void eventHidingResultsStayHidden()
    {
        QFETCH(bool, byKey);
        auto hidden = exam({ subject(1, 3, 100) });
        hidden->event = hidingEvent();
        QVERIFY(open(hidden));
        waitForStart();
        QSignalSpy submissions(&controller()->examActions(), &ExamActions::submitted);
        // Pictures of the second round: the confirmation again, then the completion page again.
        const QString shot = byKey ? QStringLiteral("hidden_event_key") : QStringLiteral("hidden_event_button");
        const auto submitOnce = [&](bool pictures) {
            if (byKey) {
                key(Qt::Key_S);
                QTRY_COMPARE(topDialogName(), QStringLiteral("keyboardSubmitDialog"));
                if (pictures)
                    screenshots::saveLightAndDark(*view, shot + QStringLiteral("_confirm_again"));
                key(Qt::Key_Y);
            } else {
                click(item(QStringLiteral("examSubmitButton")));
                QTRY_COMPARE(topDialogTitle(), QStringLiteral("Submit Exam"));
                if (pictures)
                    screenshots::saveLightAndDark(*view, shot + QStringLiteral("_confirm_again"));
                click(inTopDialog(QStringLiteral("dialogContinue")));
            }
            QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/event-exam-completed-message-page"));
            QVERIFY(!DialogService::instance().isDialogOpen());
            QTRY_VERIFY(!stackBusy());
            if (pictures)
                screenshots::saveLightAndDark(*view, shot + QStringLiteral("_completed_again"));
            click(item(QStringLiteral("completedBackButton")));
            QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/exam-page"));
            QTRY_VERIFY(!stackBusy());
            waitForKeysBack();
        };
        submitOnce(false);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(item(QStringLiteral("examSubmitButton"))->property("label").toString(), QStringLiteral("Submit exam"));
        submitOnce(true);
        if (QTest::currentTestFailed())
            return;
        submitOnce(false);
        QCOMPARE(submissions.count(), 1);
        QCOMPARE(running->mode, QStringLiteral("exam"));
        QCOMPARE(DialogService::instance().openCount(), 0);
        // Asked directly, the result dialog stays closed too.
        QQuickItem *shown = itemNamed(view->window().contentItem(), QStringLiteral("examPage"));
        auto *pageState = shown->property("pageController").value<ExamPageController *>();
        QVERIFY(pageState);
        pageState->showResult();
        QVERIFY(!DialogService::instance().isDialogOpen());
    }

    // The completion page's greeting: the learner's username capitalised, else the candidate's.
    void completionGreeting_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("username first letter up, rest down") << "aDA_lovelace"
                                                             << "Bola"
                                                             << "Well done, Ada_lovelace!";
        QTest::newRow("no username: the candidate") << ""
                                                    << "bola"
                                                    << "Well done, Bola!";
        QTest::newRow("blank username: the candidate") << "  "
                                                       << "Bola"
                                                       << "Well done, Bola!";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "Well done!";
    }
    void completionGreeting()
    {
        QFETCH(QString, username);
        QFETCH(QString, candidate);
        QFETCH(QString, greeting);
        QCOMPARE(EventCompletionGreeting::greeting(username, candidate), greeting);
    }

    // The menu: "Bookmark" stores the question on screen once; "Report Error" opens the report
    // dialog for it.
    void questionMenu()
    {
        QVERIFY(open(exam({ subject(1, 3, 100) })));
        waitForStart();
        key(Qt::Key_N);
        for (const QString &expected : { QStringLiteral("Question bookmarked successfully"),
                                         QStringLiteral("This question has already been bookmarked") }) {
            click(item(QStringLiteral("examMenuButton")));
            QTRY_VERIFY(item(QStringLiteral("examMenuEntry_Bookmark")));
            click(item(QStringLiteral("examMenuEntry_Bookmark")));
            QTRY_COMPARE(MessageService::instance().lastMessage().value(QStringLiteral("message")).toString(),
                         expected);
            QTRY_VERIFY(!page()->property("overlayOpen").toBool());
        }
        QCOMPARE(stores->count(QStringLiteral("SELECT COUNT(*) FROM bookmarked_question")), 1);
        QCOMPARE(stores->count(QStringLiteral("SELECT question_id FROM bookmarked_question")), 101);
        click(item(QStringLiteral("examMenuButton")));
        QTRY_VERIFY(item(QStringLiteral("examMenuEntry_Report Error")));
        grab(QStringLiteral("exam_menu.png"));
        click(item(QStringLiteral("examMenuEntry_Report Error")));
        QTRY_COMPARE(topDialogName(), QStringLiteral("errorReportDialog"));
        QCOMPARE(topDialog()->property("questionId").toDouble(), 101.0);
        key(Qt::Key_A);
        QCOMPARE(answersOf(running->exam_courses[0]), QStringLiteral("---"));
    }

    // The menu's entries, their icons and their texts, read at 4.5:1 or more on the menu, the entry
    // the keys are on as well, in both themes and every edition's colours (the brand blue once read
    // at 2.35:1 on its pale tint).
    void questionMenuReads_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void questionMenuReads()
    {
        QFETCH(bool, dark);
        const auto restore = qScopeGuard([] { Theme::instance().setEdition(PartnerParams::instance()); });
        Theme::instance().setMode(dark ? Theme::Dark : Theme::Light);
        QVERIFY(open(exam({ subject(1, 3, 100) })));
        waitForStart();
        click(item(QStringLiteral("examMenuButton")));
        QQuickItem *reportEntry = nullptr;
        QTRY_VERIFY((reportEntry = item(QStringLiteral("examMenuEntry_Report Error"))));
        QQuickItem *bookmarkEntry = item(QStringLiteral("examMenuEntry_Bookmark"));
        QVERIFY(bookmarkEntry);
        // The keys on the first entry.
        key(Qt::Key_Down);
        QTRY_VERIFY(bookmarkEntry->property("highlighted").toBool());
        QVERIFY(!reportEntry->property("highlighted").toBool());
        auto *menu = object(QStringLiteral("examQuestionMenu"));
        QVERIFY(menu);
        auto *menuGround = menu->property("background").value<QQuickItem *>();
        QVERIFY(menuGround);
        QVERIFY(waitSettled(reportEntry));
        QStringList poor;
        for (const char *code :
             { "", "brightpath", "velora", "orvaneacademy", "zentri", "calyxo", "pemberly", "NORTHGATE" }) {
            const std::unique_ptr<PartnerParams> edition = PartnerParams::make(QString::fromLatin1(code));
            Theme::instance().setEdition(*edition);
            const QColor fill = menuGround->property("color").value<QColor>();
            QCOMPARE(fill.alphaF(), 1.0);
            int measured = 0;
            for (QQuickItem *entry : { bookmarkEntry, reportEntry }) {
                // What lies under the entry's ink: its own background over the menu's.
                auto *entryGround = entry->property("background").value<QQuickItem *>();
                QVERIFY(entryGround);
                const QColor under =
                    seenOver(entryGround->property("color").value<QColor>(), entryGround->opacity(), fill);
                auto *content = entry->property("contentItem").value<QQuickItem *>();
                QVERIFY(content);
                for (QQuickItem *ink : content->childItems()) {
                    const QVariant colour = ink->property("color");
                    if (!ink->isVisible() || !colour.isValid())
                        continue;
                    ++measured;
                    const QString found =
                        poorContrast(edition->displayName() + QLatin1Char(' ') + entry->objectName() + QLatin1Char(' ')
                                         + ink->metaObject()->className(),
                                     colour.value<QColor>(), ink->opacity() * content->opacity(), under);
                    if (!found.isEmpty())
                        poor << found;
                }
            }
            QCOMPARE(measured, 4); // an icon and a text in each entry
            if (screenshots::wanted() && edition->partnerCode() == QLatin1String("brightpath"))
                grab(QStringLiteral("exam_menu_keys") + screenshots::themeSuffix());
        }
        QVERIFY2(poor.isEmpty(), qPrintable(poor.join(QStringLiteral("; "))));
    }

    // Tab and Shift+Tab reach every control of the page.
    void tabReachesEveryControl()
    {
        QVERIFY(open(exam({ subject(1, 3, 100), subject(2, 2, 200) })));
        waitForStart();
        QSet<QString> reached;
        for (int i = 0; i < 40; ++i) {
            key(Qt::Key_Tab);
            if (QQuickItem *focused = view->window().activeFocusItem())
                reached << focused->objectName();
        }
        for (const char *control : { "customAppBarBack", "examSubjectTab_0", "examSubjectTab_1", "examCalculatorButton",
                                     "examMenuButton", "examPreviousButton", "examSubmitButton", "examNextButton" })
            QVERIFY2(reached.contains(QString::fromLatin1(control)), control);
        item(QStringLiteral("examNextButton"))->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&view->window(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(view->window().activeFocusItem() != item(QStringLiteral("examNextButton")));
        // Space works the focused control.
        item(QStringLiteral("examNextButton"))->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Space);
        QCOMPARE(controller()->getCurrentQuestionIndex(0), 1);
    }

    // From one question with a sized table to another, by N and by the question panel, in the exam
    // and in its review: each table is drawn at least as high as it states, nothing warns, and
    // N and the countdown still work. The theme changing under a sized table keeps it so.
    void sizedTablesFromQuestionToQuestion_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("move");
        QTest::newRow("exam, by N") << "exam"
                                    << "key";
        QTest::newRow("exam, by the panel") << "exam"
                                            << "panel";
        QTest::newRow("review, by N") << "review"
                                      << "key";
        QTest::newRow("review, by the panel") << "review"
                                              << "panel";
    }
    void sizedTablesFromQuestionToQuestion()
    {
        QFETCH(QString, mode);
        QFETCH(QString, move);
        WarningWatch warnings;
        QVERIFY(open(exam({ sizedTableSubject() }, 60, mode)));
        waitForStart();
        const auto goTo = [&](int index) {
            if (move == QLatin1String("key"))
                key(Qt::Key_N);
            else
                click(item(QStringLiteral("questionTile_%1").arg(index + 1)));
        };
        const int sized = int(std::size(sizedTableQuestions));
        for (int index = 0; index < sized; ++index) {
            if (index > 0)
                goTo(index);
            QTRY_COMPARE(controller()->getCurrentQuestionIndex(0), index);
            checkSizedTables(index);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.text()));
        }
        for (const bool dark : { true, false }) {
            Theme::instance().setMode(dark ? Theme::Dark : Theme::Light);
            checkSizedTables(sized - 1);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(
                screenshots::save(*view, QStringLiteral("exam_sized_table_%1").arg(mode) + screenshots::themeSuffix()));
        }
        // Back to the first by the panel, on again by N to the question without a table.
        click(item(QStringLiteral("questionTile_1")));
        QTRY_COMPARE(controller()->getCurrentQuestionIndex(0), 0);
        checkSizedTables(0);
        if (QTest::currentTestFailed())
            return;
        for (int index = 1; index <= sized; ++index) {
            key(Qt::Key_N);
            QTRY_COMPARE(controller()->getCurrentQuestionIndex(0), index);
        }
        QVERIFY(itemsNamed(item(QStringLiteral("questionHtml")), QStringLiteral("htmlTableText")).isEmpty());
        if (running->examProperty.useTimer) {
            const int left = controller()->remainingSeconds();
            rig->timers.advance(1s);
            QCOMPARE(controller()->remainingSeconds(), left - 1);
            QCOMPARE(item(QStringLiteral("examTimerText"))->property("text").toString(), QStringLiteral("00:59:59"));
        }
        QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.text()));
    }

    // Pictures of the page for looking at, light and dark.
    void screenshots()
    {
        if (!screenshots::wanted())
            QSKIP("BP_SCREENSHOT_DIR is not set");
        for (const bool dark : { false, true }) {
            Theme::instance().setMode(dark ? Theme::Dark : Theme::Light);
            const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
            QVERIFY(open(exam({ subject(1, 40, 100), subject(2, 30, 200) })));
            waitForStart();
            key(Qt::Key_B);
            key(Qt::Key_N);
            grab(QStringLiteral("exam_page") + suffix);
            click(item(QStringLiteral("examMenuButton")));
            QTRY_VERIFY(item(QStringLiteral("examMenuEntry_Bookmark")));
            grab(QStringLiteral("exam_page_menu") + suffix);
            key(Qt::Key_Escape);
            click(item(QStringLiteral("examCalculatorButton")));
            QTRY_VERIFY(item(QStringLiteral("calculator")));
            grab(QStringLiteral("exam_calculator") + suffix);
            key(Qt::Key_Escape);
            waitForKeysBack();
            key(Qt::Key_S);
            QTRY_COMPARE(topDialogName(), QStringLiteral("keyboardSubmitDialog"));
            grab(QStringLiteral("exam_keyboard_submit") + suffix);
            key(Qt::Key_Y);
            QTRY_COMPARE(topDialogName(), QStringLiteral("showResultDialog"));
            grab(QStringLiteral("exam_result_dialog") + suffix);
            QTRY_COMPARE(running->examResult->is_uploaded, 1);
            auto hidden = exam({ subject(1, 3, 100) });
            hidden->event = hidingEvent();
            QVERIFY(open(hidden));
            waitForStart();
            key(Qt::Key_S);
            QTRY_COMPARE(topDialogName(), QStringLiteral("keyboardSubmitDialog"));
            key(Qt::Key_Y);
            QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/event-exam-completed-message-page"));
            QTRY_VERIFY(!stackBusy());
            grab(QStringLiteral("exam_event_completed") + suffix);
            QTRY_COMPARE(running->examResult->is_uploaded, 1);
            view.reset();
        }
    }
};

BP_TEST_MAIN(TestExamPage)
#include "test_exam_page.moc"
