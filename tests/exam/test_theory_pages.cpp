// The theory views loaded from their real QML over the application's root view: the exam page
// while answering and after marking, its action bar at 359 and 360 wide, leaving with a written
// answer, the saved list and the saved review (a question gone from its paper, the overview
// opening by itself, marking a pending result from there). Screenshots go to BP_SCREENSHOT_DIR.
#include "one_dialog.h"
#include "screenshots.h"
#include "app_root.h"
#include "fixed_active_package.h"
#include "await_task.h"
#include "exam_fixtures.h"
#include "exam_storage_fixture.h"
#include "fake_file_reader.h"
#include "key_walk.h"
#include "qml_items.h"
#include "qml_view.h"
#include "test_registry.h"
#include "test_routes.h"

#include "content/readers/file_reader.h"
#include "core/dialogs/dialog_service.h"
#include "core/lists/row_list_model.h"
#include "shell/home/side_drawer_menu.h"
#include "exam/subject_detail/course_result_history.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "exam/theory/theory_exam_controller.h"
#include "exam/theory/theory_reader_content.h"
#include "exam/theory/theory_saved_results_controller.h"
#include "model/packages/package.h"
#include "model/theory/theory_exam.h"
#include "storage/database/active_package.h"
#include "storage/database/theory_exam_result_db.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QFont>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace examtest;

namespace {

// The texts carry the id less 100, so question 103 reads "Explain item 3 of the reaction." Keep
// ids above 100, or the item numbers turn zero or negative.
TheoryQuestion theoryPageQuestion(qint64 id, qint64 paper = 3101)
{
    TheoryQuestion q(id, paper, id - 100, QStringLiteral("<p>Explain item %1 of the reaction.</p>").arg(id - 100),
                     QStringLiteral("<p>The suggested answer to item %1.</p>").arg(id - 100));
    return q;
}

// The ids run from 101 to 100 plus the count, so the question at index i has id 101 + i, which the
// tests rely on when they look up an attempt. The exam is shared: the page gets a copy of the
// pointer in a QVariant, and the test sees what the page writes through its own.
std::shared_ptr<TheoryExam> theoryPageExam(int questions)
{
    std::vector<TheoryQuestion> list;
    for (int i = 1; i <= questions; ++i)
        list.push_back(theoryPageQuestion(100 + i));
    return std::make_shared<TheoryExam>(Course(31, QStringLiteral("CHM")),
                                        CourseSession(3101, 31, QStringLiteral("2018")), 30, 3, questions,
                                        std::move(list), QStringLiteral("Ada"));
}

// One subject (31, CHM) of exam content 3 with one paper (3101) of theory questions 101 to 104.
void fillTheoryBank(FakeContent &bank)
{
    // Exam content 3, subject 31 and paper 3101 must agree with the values in storedResult(),
    // since a saved review finds its questions again through them. Ids outside 101 to 104 stand
    // for questions that have gone from the paper.
    Course chemistry(31, QStringLiteral("CHM"));
    chemistry.course_sessions = std::vector<CourseSession> { CourseSession(3101, 31, QStringLiteral("2018")) };
    bank.courses[3] = { chemistry };
    for (qint64 id = 101; id <= 104; ++id)
        bank.theoryQuestions[3101].push_back(theoryPageQuestion(id));
}

// A stored result of subject 31 whose activities name the given questions, marked or pending.
TheoryExamResult storedResult(const QString &reference, std::vector<qint64> questionIds, bool evaluated,
                              qint64 content = 3)
{
    // num_of_questions counts the ids passed in, including those the bank does not hold. A result
    // can therefore claim four questions while its review can show three.
    TheoryExamResult r;
    r.username = QStringLiteral("Ada");
    r.reference = reference;
    r.exam_content_id = content;
    r.course_id = 31;
    r.course_code = QStringLiteral("CHM");
    r.course_session_id = 3101;
    r.duration = 60;
    r.num_of_questions = qint64(questionIds.size());
    r.is_evaluated = evaluated;
    // Each question gets an answer and 40 seconds, marked or not, so the total time depends on the
    // number of ids alone: four ids make 160 seconds.
    for (qint64 id : questionIds) {
        QuestionActivity a = QuestionActivity::blank(3101);
        a.attempt = QStringLiteral("Answer to %1").arg(id);
        a.time_spent = 40;
        if (evaluated) {
            a.score = 75;
            a.comment = QStringLiteral("Clear steps.");
        }
        r.questionActivities->insert(id, a);
    }
    if (evaluated) {
        // Each question is worth one mark and is scored 75 per cent, so four questions give 0.75 *
        // 4 = 3.0 marks while the percentage stays at 75.
        r.score = 0.75 * double(questionIds.size());
        r.score_percent = 75;
    }
    return r;
}

QString textOf(QQuickItem *item)
{
    // An absent item gives an empty text, so a comparison with the expected text fails with a
    // readable message instead of crashing on a null pointer.
    return item ? item->property("text").toString() : QString();
}

void type(QQuickWindow &window, const QString &text)
{
    // The keys go to whatever holds the focus in the window, so a test must place the focus first
    // or mean to check where it is. Keep to Latin-1 text: toLatin1() turns other characters into
    // 0.
    for (const QChar c : text)
        QTest::keyClick(&window, c.toLatin1());
}

// Clicks the item of the window once it has settled.
void clickInWindow(QQuickWindow &window, QQuickItem *item)
{
    // A failed check in this helper returns from the helper alone. The test is marked as failed,
    // but its next lines still run.
    QVERIFY(item);
    QCOMPARE(item->window(), &window);
    QVERIFY(clickItem(item));
}
}

// Each test starts with fresh stores, a content server of its own and a filled question bank from
// init(), and opens the root itself through openRoot(). Tests that need saved results store them
// before the page that reads them is pushed. Two layout tests load a single QML file into the view
// instead of the root. cleanup() takes everything down again, also after a failed test.
class TestTheoryPages : public QObject
{
    Q_OBJECT

    std::unique_ptr<ExamStores> stores;
    // This and the other optional members are built in place by emplace() and ended by reset(), so
    // that init() and cleanup() decide the order, not the order of declaration.
    std::optional<FixedActivePackage> activePackage;
    std::unique_ptr<StandInServer> content;
    std::unique_ptr<AppState> appState;
    std::optional<TestRoutes> routes;
    std::unique_ptr<QmlView> view;
    std::optional<FakeContent> bank;

    // The dialog opened last by the dialog service, or null.
    QObject *topDialog()
    {
        // Needs a loaded root. The host is a QML object, so its function is called by name and its
        // answer comes back as a QVariant; without a host, or with no dialog open, the caller gets
        // null.
        QObject *host = findDeep(view->root(), QStringLiteral("dialogHost"));
        if (!host)
            return nullptr;
        QVariant dialog;
        QMetaObject::invokeMethod(host, "topDialog", Q_RETURN_ARG(QVariant, dialog));
        return dialog.value<QObject *>();
    }
    // With no dialog open the name is empty, so QTRY_COMPARE can poll this until the expected
    // dialog appears.
    QString topDialogName() { return topDialog() ? topDialog()->objectName() : QString(); }
    // Dialogs and popups are shown in the window's overlay, outside the page that opened them. The
    // search therefore starts at the window's content item; a search from the page would not find
    // them.
    QQuickItem *overlayItem(const QString &name) { return itemNamed(view->window().contentItem(), name); }
    bool openRoot()
    {
        // The routes are in place before the root is loaded, because the root starts at /home.
        // view stays set even when loading fails, and cleanup() releases it.
        view = std::make_unique<QmlView>();
        view->window().resize(1280, 720);
        routes.emplace(QStringList { QStringLiteral("/home") });
        if (!loadAppRoot(*view, QStringLiteral("/home"))) {
            qWarning() << view->errors();
            return false;
        }
        // No page transitions: pages stand where they end at once.
        QObject *stack = view->find(QStringLiteral("appStack"));
        // The expression has the stack as its scope object, so the bare names in it are the
        // stack's own transition properties. With them null, the tests can compare positions and
        // send keys without waiting for a slide to end.
        QQmlExpression clear(qmlContext(stack), stack,
                             QStringLiteral("pushEnter = null; pushExit = null; popEnter = null; popExit = null;"
                                            " replaceEnter = null; replaceExit = null"));
        clear.evaluate();
        return true;
    }
    void shoot(const QString &name)
    {
        // The theme suffix keeps the light and the dark picture of one name apart; the details
        // page is shot under the same name in both modes.
        if (!screenshots::wanted())
            return;
        screenshots::save(*view, name + screenshots::themeSuffix());
    }

private slots:
    void init()
    {
        // The stores come first and are released last in cleanup(), so the package, the
        // application state and the pages have them for their whole life.
        stores = std::make_unique<ExamStores>();
        activePackage.emplace(QList<int> { 3 });
        content = std::make_unique<StandInServer>();
        QVERIFY(content->start());
        qputenv("BP_CONTENT_SERVER", content->url(QStringLiteral("/")).toString().toUtf8());
        AppSettings::resetServerOverrides();
        appState = std::make_unique<AppState>();
        appState->package = std::make_shared<Package>();
        AppState::setInstance(appState.get());
        // emplace() returns the new bank, which is then filled in place. This has to happen before
        // a test reviews a saved result, since the review takes its questions from here.
        fillTheoryBank(bank.emplace());
        // The theme is one object for the whole run. savedReviewOfAMarkedResult() switches it to
        // dark for pictures and could stop before switching back, so each test sets it again.
        Theme::instance().setMode(Theme::Light);
    }
    void cleanup()
    {
        // The dialog service outlives the tests, so a dialog left open by a failed one would spoil
        // the next one's openCount(). The dialogs are closed while the view that shows them still
        // exists.
        while (DialogService::instance().openCount() > 0)
            DialogService::instance().closeTop();
        // The view goes before the routes, the bank and the application state, so that no QML item
        // is still alive to use them.
        view.reset();
        routes.reset();
        bank.reset();
        // The global pointer is cleared before the object it points to is destroyed; the other way
        // round it would dangle for a moment.
        AppState::setInstance(nullptr);
        appState.reset();
        qunsetenv("BP_CONTENT_SERVER");
        AppSettings::resetServerOverrides();
        content.reset();
        activePackage.reset();
        stores.reset();
    }

    // Answering: the title, the header, typing stored as typed, the pages moving, the submit
    // confirmation counting what was written; then marking and the review of a marked question.
    void answerSubmitAndReview()
    {
        // 101 gets full marks with a comment, 102 gets 49 without one, and the other ten questions
        // get nothing. The three pages reviewed at the end cover one case each: a good mark, a low
        // mark and no answer.
        content->on(
            markingPath,
            StandInServer::Reply::json(
                R"({"data":[{"question_id":101,"score":100,"comment":"Complete and well ordered."},{"question_id":102,"score":49,"comment":null}]})"));
        QVERIFY(openRoot());
        const auto exam = theoryPageExam(12);
        QQuickItem *page = Router::instance().push(QStringLiteral("/theory-exam-page"), QVariant::fromValue(exam));
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("theoryExamPage"));
        auto *controller = qobject_cast<TheoryExamController *>(page->property("controller").value<QObject *>());
        QVERIFY(controller);
        QCOMPARE(page->property("title").toString(), QStringLiteral("CHM - Exam"));
        QCOMPARE(textOf(itemNamed(page, QStringLiteral("theoryPositionText"))), QStringLiteral("Question 1 of 12"));
        // The bar counts the question shown, not those finished, so it stands at 1/12 rather than
        // 0 on the first page.
        QCOMPARE(itemNamed(page, QStringLiteral("theoryProgressBar"))->property("value").toDouble(), 1.0 / 12.0);
        QVERIFY(!itemNamed(page, QStringLiteral("theoryEvaluateButton"))->isVisible());

        QQuickItem *input = itemNamed(page, QStringLiteral("theoryAnswerInput_0"));
        QVERIFY(input);
        input->forceActiveFocus();
        type(view->window(), QStringLiteral("Heat is absorbed"));
        // Checked before Next is pressed and while the box still has the focus: the text must
        // reach the exam as it is typed, not when the learner leaves the box.
        QCOMPARE(exam->questionActivities->find(101)->attempt,
                 std::optional<QString>(QStringLiteral("Heat is absorbed")));
        shoot(QStringLiteral("theory_page_answering"));

        QQuickItem *nextButton = itemNamed(page, QStringLiteral("theoryNextButton"));
        clickInWindow(view->window(), nextButton);
        QCOMPARE(controller->currentIndex(), 1);
        QCOMPARE(textOf(itemNamed(page, QStringLiteral("theoryPositionText"))), QStringLiteral("Question 2 of 12"));
        QQuickItem *pages = itemNamed(page, QStringLiteral("theoryQuestionPages"));
        // The questions lie side by side, each as wide as the view, so question index i is fully
        // shown at contentX = i * width. The controller's index changes at once while the view may
        // still be moving, hence the polling.
        QTRY_COMPARE(pages->property("contentX").toDouble(), pages->width());
        QQuickItem *second = itemNamed(page, QStringLiteral("theoryAnswerInput_1"));
        QVERIFY(second);
        second->forceActiveFocus();
        type(view->window(), QStringLiteral("Exothermic"));

        // "Submit exam" asks with the counts of the moment.
        clickInWindow(view->window(),
                      itemNamed(page, QStringLiteral("theorySubmitButton"), ItemVisibility::VisibleOnly));
        QTRY_COMPARE(topDialogName(), QStringLiteral("confirmDialog"));
        QObject *dialog = topDialog();
        // Two boxes were typed in, so 12 - 2 = 10 remain. The second text, typed just before, must
        // already be counted when the dialog opens.
        QCOMPARE(
            dialog->property("message").toString(),
            QStringLiteral("Submitting ends this attempt. You answered 2 of 12 questions and left 10 unanswered."));
        // Closing with true is the answer "yes", given through the service instead of by a click;
        // it sets off the submission and the marking.
        DialogService::instance().close(DialogService::instance().topId(), true);

        QTRY_VERIFY(controller->evaluated());
        QCOMPARE(page->property("title").toString(), QStringLiteral("CHM - Review"));
        // The overview opened by itself after marking.
        QTRY_COMPARE(topDialogName(), QStringLiteral("theoryExamResultOverview"));
        // 100 per cent and 49 per cent of one mark each make 1.00 + 0.49 = 1.49, shown with one
        // decimal as 1.5.
        QCOMPARE(textOf(overlayItem(QStringLiteral("theoryOverviewHeadline"))), QStringLiteral("1.5 marks earned"));
        QVERIFY(overlayItem(QStringLiteral("theoryOverviewDone"))->isVisible());
        QVERIFY(!overlayItem(QStringLiteral("theoryOverviewEvaluate"))->isVisible());
        QCOMPARE(overlayItem(QStringLiteral("theoryOverviewStatusIcon"))->property("name").toString(),
                 QStringLiteral("checklist"));
        shoot(QStringLiteral("theory_overview_evaluated"));
        DialogService::instance().closeTop();
        // The review steps below need the overview gone first, since an open dialog would stand
        // over the page and hold the keys.
        QTRY_COMPARE(DialogService::instance().openCount(), 0);

        // The review of question 1 (marked) and of question 2 (49: a warning); question 3 unanswered.
        controller->setQuestionIndex(0);
        QTRY_COMPARE(pages->property("contentX").toDouble(), 0.0);
        QQuickItem *firstBadge = itemNamed(page, QStringLiteral("theoryScoreBadge_0"));
        QVERIFY(firstBadge && firstBadge->isVisible());
        QCOMPARE(textOf(itemNamed(firstBadge, QStringLiteral("scoreBadgeText"))), QStringLiteral("100.0% scored"));
        QVERIFY(firstBadge->property("success").toBool());
        QCOMPARE(textOf(itemNamed(page, QStringLiteral("examinerComment_0"))),
                 QStringLiteral("Complete and well ordered."));
        QVERIFY(itemNamed(page, QStringLiteral("suggestedAnswerHeading_0"))->isVisible());
        // The answer box still exists in review and is merely hidden; itemNamed() must find it for
        // this line to work. The read-only text checked next takes its place.
        QVERIFY(!itemNamed(page, QStringLiteral("theoryAnswerInput_0"))->isVisible());
        QCOMPARE(textOf(itemNamed(page, QStringLiteral("theoryReviewAnswer_0"))), QStringLiteral("Heat is absorbed"));
        QCOMPARE(textOf(itemNamed(page, QStringLiteral("theorySubmitButton"))), QStringLiteral("View result"));
        shoot(QStringLiteral("theory_review_marked"));
        controller->setQuestionIndex(1);
        QTRY_COMPARE(pages->property("contentX").toDouble(), pages->width());
        QQuickItem *badge = itemNamed(page, QStringLiteral("theoryScoreBadge_1"));
        QVERIFY(badge);
        // The badge follows the score: 100 gave success above, 49 does not. Where between the two
        // the change lies is not pinned down here.
        QCOMPARE(badge->property("text").toString(), QStringLiteral("49.0% scored"));
        QVERIFY(!badge->property("success").toBool());
        // The null comment of 102 hides the heading too, so the learner does not see an examiner's
        // comment with nothing under it.
        QVERIFY(!itemNamed(page, QStringLiteral("examinerCommentHeading_1"))->isVisible());
        controller->setQuestionIndex(2);
        QTRY_COMPARE(pages->property("contentX").toDouble(), 2 * pages->width());
        QCOMPARE(textOf(itemNamed(page, QStringLiteral("theoryReviewAnswer_2"))), QStringLiteral("No attempt"));
    }

    // A failed marking: "Evaluate result" in the header and in the overview, which marks again.
    void pendingPageOffersEvaluate()
    {
        // The first request gets status 503 and leaves the result pending; the second gets a valid
        // mark. The order matters, because the test marks once by submitting and once from the
        // overview.
        content->onSequence(markingPath,
                            { StandInServer::Reply::json(R"({"message":"down"})", 503),
                              StandInServer::Reply::json(R"({"data":[{"question_id":101,"score":80}]})") });
        QVERIFY(openRoot());
        const auto exam = theoryPageExam(2);
        QQuickItem *page = Router::instance().push(QStringLiteral("/theory-exam-page"), QVariant::fromValue(exam));
        auto *controller = qobject_cast<TheoryExamController *>(page->property("controller").value<QObject *>());
        controller->addProvidedAnswer(QStringLiteral("Rust"), 0);
        controller->submit();
        // pending alone would not do: busy must have ended too, so that the first marking is over
        // and the button clicked later starts a second one, which takes the second reply.
        QTRY_VERIFY(controller->pending() && !controller->busy());
        QVERIFY(itemNamed(page, QStringLiteral("theoryEvaluateButton"))->isVisible());
        controller->showOverview();
        QTRY_VERIFY(overlayItem(QStringLiteral("theoryOverviewEvaluate")));
        QCOMPARE(textOf(overlayItem(QStringLiteral("theoryOverviewHeadline"))), QStringLiteral("Awaiting evaluation"));
        // The overview holds both buttons and shows one of them by state: "Evaluate" while
        // pending, "Done" once marked. Hence visibility is tested here, not existence.
        QVERIFY(!overlayItem(QStringLiteral("theoryOverviewDone"))->isVisible());
        shoot(QStringLiteral("theory_overview_pending"));
        // This click goes through the button of the dialog and not through the controller, so it
        // also proves that the overview is wired to the exam it belongs to.
        clickInWindow(view->window(), overlayItem(QStringLiteral("theoryOverviewEvaluate")));
        QTRY_VERIFY(controller->evaluated());
        QTRY_VERIFY(!itemNamed(page, QStringLiteral("theoryEvaluateButton"))->isVisible());
    }

    // Leaving before submitting with a written answer asks; "Keep writing" stays, "Discard" leaves.
    void leavingWithAnAnswerAsks()
    {
        QVERIFY(openRoot());
        const auto exam = theoryPageExam(2);
        QQuickItem *page = Router::instance().push(QStringLiteral("/theory-exam-page"), QVariant::fromValue(exam));
        auto *controller = qobject_cast<TheoryExamController *>(page->property("controller").value<QObject *>());
        // The answer goes to index 1 while question 1 is shown. The check on leaving must
        // therefore look at the whole exam, not just at the question on the screen.
        controller->addProvidedAnswer(QStringLiteral("draft"), 1);
        controller->requestExit();
        QTRY_COMPARE(topDialogName(), QStringLiteral("confirmDialog"));
        QObject *dialog = topDialog();
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Discard your answers?"));
        QCOMPARE(dialog->property("continueLabel").toString(), QStringLiteral("Discard"));
        QCOMPARE(dialog->property("cancelLabel").toString(), QStringLiteral("Keep writing"));
        // The dialog opens with the focus on "Keep writing": Return keeps the answers.
        QQuickItem *keep = overlayItem(QStringLiteral("dialogCancel"));
        QVERIFY(keep);
        QTRY_VERIFY(keep->hasActiveFocus());
        QTest::keyClick(&view->window(), Qt::Key_Return);
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/theory-exam-page"));
        controller->requestExit();
        QTRY_COMPARE(topDialogName(), QStringLiteral("confirmDialog"));
        // Closing with false means the same as "Keep writing". The question must come back at the
        // next attempt to leave, which the third requestExit() shows before it is answered with
        // true.
        DialogService::instance().close(DialogService::instance().topId(), false);
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/theory-exam-page"));
        controller->requestExit();
        QTRY_COMPARE(DialogService::instance().openCount(), 1);
        DialogService::instance().close(DialogService::instance().topId(), true);
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/home"));
        // A discarded attempt leaves no row behind. The stores are new for this test, so an empty
        // table is proof enough.
        QVERIFY(awaitTask(TheoryExamResultDb().fetchAll()).empty());
    }

    // Two back actions in a row with a written answer open one "Discard your answers?" and end with
    // none, the answers kept: the second dismisses it, whether it reaches the dialog or, coming
    // before the dialog holds the keys, the page.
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
        QVERIFY(openRoot());
        // The spy must exist before the first back action, or the dialog it opens would not be
        // counted. oneDialogOpenedAndClosed() judges the recorded openings at the end.
        QSignalSpy opened(&DialogService::instance(), &DialogService::openRequested);
        QQuickItem *page =
            Router::instance().push(QStringLiteral("/theory-exam-page"), QVariant::fromValue(theoryPageExam(2)));
        auto *controller = qobject_cast<TheoryExamController *>(page->property("controller").value<QObject *>());
        controller->addProvidedAnswer(QStringLiteral("draft"), 1);
        // The push must be over first, so that the back action meets a page that is settled and
        // not one the stack is still bringing in.
        QTRY_VERIFY(!view->find(QStringLiteral("appStack"))->property("busy").toBool());
        if (first == QLatin1String("Back")) {
            page->forceActiveFocus();
            QTest::keyClick(&view->window(), Qt::Key_Back);
        } else {
            clickInWindow(view->window(), itemNamed(page, first, ItemVisibility::VisibleOnly));
        }
        // Compared without polling: the dialog must be registered as soon as the first back action
        // returns. Otherwise a quick second one could open another.
        QCOMPARE(DialogService::instance().openCount(), 1);
        QCOMPARE(topDialogName(), QStringLiteral("confirmDialog"));
        if (second == QLatin1String("Back to the page")) {
            // sendEvent() hands the key straight to the page, whatever holds the focus. That
            // reproduces a back action which arrives before the dialog has taken the keys. The
            // call is synchronous, so the event can live on the stack.
            QKeyEvent event(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
            QCoreApplication::sendEvent(page, &event);
        } else {
            // In this branch the dialog must already hold the focus, otherwise Escape would go to
            // the page and the row would test something else.
            QTRY_VERIFY(focusInOverlay(view->window()));
            QTest::keyClick(&view->window(), Qt::Key_Escape);
        }
        QVERIFY(oneDialogOpenedAndClosed(opened));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/theory-exam-page"));
        // The route alone would not show that the draft survived; the exam must still hold the
        // answer given at index 1.
        QVERIFY(controller->hasUnsubmittedAnswers());
    }

    // What the learner types after answering "Discard your answers?" with "Keep writing" goes on in
    // the answer box, with no click first: the answer by Return on the focused "Keep writing", by
    // Escape, or by the Back key (a second back action).
    void typingGoesOnAfterKeepWriting_data() { keepOrDismissKeyRows(); }
    void typingGoesOnAfterKeepWriting()
    {
        QFETCH(int, answerKey);
        QVERIFY(openRoot());
        const auto exam = theoryPageExam(2);
        QQuickItem *page = Router::instance().push(QStringLiteral("/theory-exam-page"), QVariant::fromValue(exam));
        QVERIFY(page);
        QTRY_VERIFY(!view->find(QStringLiteral("appStack"))->property("busy").toBool());
        QQuickItem *input = itemNamed(page, QStringLiteral("theoryAnswerInput_0"));
        QVERIFY(input);
        clickInWindow(view->window(), input);
        QTRY_VERIFY(input->hasActiveFocus());
        type(view->window(), QStringLiteral("Heat"));
        // Sent while the answer box has the focus, so the key has to get from the text field to
        // the page's handling of Back before the dialog can open.
        QTest::keyClick(&view->window(), Qt::Key_Back);
        QTRY_COMPARE(topDialogName(), QStringLiteral("confirmDialog"));
        QCOMPARE(topDialog()->property("title").toString(), QStringLiteral("Discard your answers?"));
        QQuickItem *keep = overlayItem(QStringLiteral("dialogCancel"));
        QVERIFY(keep);
        QCOMPARE(keep->property("text").toString(), QStringLiteral("Keep writing"));
        QTRY_VERIFY(keep->hasActiveFocus());
        // The rows differ in the key and not in what is seen, so the Return row alone takes the
        // pictures of the dialog and of the page after it.
        const bool pictured = answerKey == Qt::Key_Return;
        if (pictured)
            QVERIFY(screenshots::saveLightAndDark(*view, QStringLiteral("theory_discard_question")));
        QTest::keyClick(&view->window(), Qt::Key(answerKey));
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        // The test does not click or set the focus again from here on. If the box had not taken
        // the keys back, the text typed next would be lost and "Heat" would stand alone.
        QTRY_VERIFY2(input->hasActiveFocus(), "the answer box did not take the keys back");
        type(view->window(), QStringLiteral(" is absorbed"));
        QCOMPARE(input->property("text").toString(), QStringLiteral("Heat is absorbed"));
        QCOMPARE(exam->questionActivities->find(101)->attempt,
                 std::optional<QString>(QStringLiteral("Heat is absorbed")));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/theory-exam-page"));
        if (pictured)
            QVERIFY(screenshots::saveLightAndDark(*view, QStringLiteral("theory_kept_writing")));
    }

    // What the learner types after the calculator closes goes on in the answer box of the question
    // shown, with no click first, however the calculator was opened (its button clicked, or given
    // the keys and pressed by Space or Return) and closed (Escape, or a press outside it), and
    // whether anything was written before (the keys once stayed on the button when nothing was):
    // the next Space types a space, it does not open the calculator again.
    void typingGoesOnAfterTheCalculator_data()
    {
        QTest::addColumn<int>("question");    // the index of the question written in
        QTest::addColumn<QString>("written"); // what was typed before the calculator opened
        QTest::addColumn<QString>("opening"); // "click", or the key pressed on the focused button
        QTest::addColumn<QString>("closing"); // "Escape" or "press outside"
        QTest::newRow("clicked, Escape") << 0 << "Heat"
                                         << "click"
                                         << "Escape";
        QTest::newRow("clicked, a press outside") << 0 << "Heat"
                                                  << "click"
                                                  << "press outside";
        QTest::newRow("Space, Escape") << 0 << "Heat"
                                       << "Space"
                                       << "Escape";
        QTest::newRow("Return, a press outside") << 0 << "Heat"
                                                 << "Return"
                                                 << "press outside";
        QTest::newRow("question 2, clicked, Escape") << 1 << "Heat"
                                                     << "click"
                                                     << "Escape";
        QTest::newRow("nothing written, Space, Escape") << 0 << ""
                                                        << "Space"
                                                        << "Escape";
        QTest::newRow("nothing written, clicked, a press outside") << 0 << ""
                                                                   << "click"
                                                                   << "press outside";
        QTest::newRow("nothing written, question 2, Return, Escape") << 1 << ""
                                                                     << "Return"
                                                                     << "Escape";
    }
    void typingGoesOnAfterTheCalculator()
    {
        QFETCH(int, question);
        QFETCH(QString, written);
        QFETCH(QString, opening);
        QFETCH(QString, closing);
        QVERIFY(openRoot());
        const auto exam = theoryPageExam(2);
        QQuickItem *page = Router::instance().push(QStringLiteral("/theory-exam-page"), QVariant::fromValue(exam));
        QVERIFY(page);
        QTRY_VERIFY(!view->find(QStringLiteral("appStack"))->property("busy").toBool());
        if (question > 0) {
            auto *controller = qobject_cast<TheoryExamController *>(page->property("controller").value<QObject *>());
            QVERIFY(controller);
            controller->setQuestionIndex(question);
            QQuickItem *pages = itemNamed(page, QStringLiteral("theoryQuestionPages"));
            // The index set on the controller has to bring the view along. For question index 1
            // that is a contentX of one page width; typing starts after the view has arrived.
            QTRY_COMPARE(pages->property("contentX").toDouble(), question * pages->width());
        }
        QQuickItem *input = itemNamed(page, QStringLiteral("theoryAnswerInput_%1").arg(question));
        QVERIFY(input);
        // The paper as the learner sees it before acting.
        QVERIFY(waitSettled(page));
        if (!written.isEmpty()) {
            clickInWindow(view->window(), input);
            QTRY_VERIFY(input->hasActiveFocus());
            type(view->window(), written);
        }
        QQuickItem *button = itemNamed(page, QStringLiteral("theoryCalculatorButton"), ItemVisibility::VisibleOnly);
        QVERIFY(button);
        if (opening == QLatin1String("click")) {
            clickInWindow(view->window(), button);
        } else {
            // As Shift+Tab from the answer box would.
            button->forceActiveFocus(Qt::BacktabFocusReason);
            // The key reaches the button because of the focus set just above. The focus reason is
            // the one Shift+Tab would give, so the controls see a move by keyboard and not one
            // made by code.
            QTest::keyClick(&view->window(), opening == QLatin1String("Space") ? Qt::Key_Space : Qt::Key_Return);
        }
        // The sheet is a popup, which in Qt Quick Controls is a QObject and not an item, so it is
        // read from a property of the page rather than searched for among the items.
        auto *sheet = page->property("calculatorPopup").value<QObject *>();
        QVERIFY(sheet);
        // opened turns true after the opening transition has ended, while visible is already true
        // during it. A key or press sent too early could meet a sheet that is still on its way in.
        QTRY_VERIFY(sheet->property("opened").toBool());
        QQuickItem *calculator = nullptr;
        // The assignment sits inside the polled expression, so the pointer is looked up anew at
        // each try and holds the found item once the macro succeeds.
        QTRY_VERIFY((calculator = overlayItem(QStringLiteral("calculator"))));
        // Escape closes the sheet through the focus, so it is sent after the focus has moved into
        // the overlay.
        QTRY_VERIFY(focusInOverlay(view->window()));
        if (closing == QLatin1String("Escape")) {
            QTest::keyClick(&view->window(), Qt::Key_Escape);
        } else {
            // Above the sheet, on its veil.
            QTest::mouseClick(&view->window(), Qt::LeftButton, Qt::NoModifier, QPoint(view->window().width() / 2, 20));
        }
        // visible turns false after the closing transition, so the focus is examined when the
        // sheet is fully gone.
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QTRY_VERIFY2(
            input->hasActiveFocus(),
            qPrintable(QStringLiteral("the keys are on %1").arg(QDebug::toString(view->window().activeFocusItem()))));
        type(view->window(), QStringLiteral(" is absorbed"));
        // The text typed starts with a space. Had the calculator button kept the focus, that space
        // would have pressed it and the sheet would be on its way back.
        QVERIFY(!sheet->property("visible").toBool());
        QCOMPARE(input->property("text").toString(), written + QStringLiteral(" is absorbed"));
        QCOMPARE(exam->questionActivities->find(101 + question)->attempt,
                 std::optional<QString>(written + QStringLiteral(" is absorbed")));
        // One row meets both conditions, "Space, Escape" with "Heat" written, so the picture is
        // taken once.
        if (opening == QLatin1String("Space") && !written.isEmpty())
            QVERIFY(screenshots::saveLightAndDark(*view, QStringLiteral("theory_typing_after_calculator")));
    }

    // A walk of a paper by the keys alone puts every answer under its own question. The letters
    // typed as the paper opens land in question 1's box; Tab in a box moves on instead of typing a
    // tab; after each move the question shown takes the keys, and only its box is in the Tab chain
    // (the box of a question moved away from once stayed there, and Tab brought the pages back to
    // it behind the controller's back); the confirmation counts every question answered and each
    // text stands under its own question. Rows for each way of moving on, and a narrow window.
    void keyboardWalkPutsEachAnswerUnderItsQuestion_data()
    {
        QTest::addColumn<QString>("move"); // "Space" or "Return" on the focused Next, "click", "index"
        QTest::addColumn<int>("width");
        QTest::newRow("Next by Space") << "Space" << 1280;
        QTest::newRow("Next by Return") << "Return" << 1280;
        QTest::newRow("Next clicked") << "click" << 1280;
        // As a list of the questions would move the page: the controller's question index.
        QTest::newRow("question index set") << "index" << 1280;
        QTest::newRow("Next by Space, narrow window") << "Space" << 340;
    }
    void keyboardWalkPutsEachAnswerUnderItsQuestion()
    {
        QFETCH(QString, move);
        QFETCH(int, width);
        QVERIFY(openRoot());
        // The root is resized along with the window so that the page has its final width before it
        // is pushed; the narrow row depends on it for the layout of its action bar.
        view->window().resize(width, 720);
        view->root()->setSize(QSizeF(width, 720));
        const auto exam = theoryPageExam(3);
        QQuickItem *page = Router::instance().push(QStringLiteral("/theory-exam-page"), QVariant::fromValue(exam));
        QVERIFY(page);
        auto *controller = qobject_cast<TheoryExamController *>(page->property("controller").value<QObject *>());
        QVERIFY(controller);
        QTRY_VERIFY(!view->find(QStringLiteral("appStack"))->property("busy").toBool());
        QQuickWindow &window = view->window();
        QQuickItem *pages = itemNamed(page, QStringLiteral("theoryQuestionPages"));
        QVERIFY(pages);
        // The paper as the learner first sees it.
        QVERIFY(waitSettled(page));
        const QStringList answers { QStringLiteral("Heat is absorbed"), QStringLiteral("Bonds break first"),
                                    QStringLiteral("Rate doubles") };
        // What is focused, for the failure messages.
        const auto focused = [&window] { return QDebug::toString(window.activeFocusItem()); };

        // Question 0 is where the paper opens, so the first round makes no move and sets no focus:
        // its letters must land in the box by themselves. Later rounds move first and then do the
        // same.
        for (int question = 0; question < 3; ++question) {
            if (question > 0) {
                if (move == QLatin1String("index")) {
                    controller->setQuestionIndex(question);
                } else if (move == QLatin1String("click")) {
                    clickInWindow(window, itemNamed(page, QStringLiteral("theoryNextButton")));
                } else {
                    // At most 12 Tab presses may be needed to get from the answer box to Next. The
                    // button is reached as a learner would reach it, without setting the focus
                    // from code.
                    QVERIFY(tabToNamed(window, QStringLiteral("theoryNextButton"), 12));
                    QTest::keyClick(&window, move == QLatin1String("Space") ? Qt::Key_Space : Qt::Key_Return);
                }
                // Checked without polling: the index and the position text change with the key or
                // click itself, before the pages have finished moving.
                QCOMPARE(controller->currentIndex(), question);
                QCOMPARE(textOf(itemNamed(page, QStringLiteral("theoryPositionText"))),
                         QStringLiteral("Question %1 of 3").arg(question + 1));
            }
            // Typed at once, as the learner sees the question come in.
            type(window, answers[question].left(4));
            // The first four letters were typed before this wait and the rest follow after it, for
            // question 1 "Heat" and then " is absorbed". A letter lost or sent to another box
            // during the move would show in the comparison below.
            QTRY_COMPARE(pages->property("contentX").toDouble(), question * pages->width());
            type(window, answers[question].mid(4));
            QQuickItem *input = itemNamed(page, QStringLiteral("theoryAnswerInput_%1").arg(question));
            QVERIFY(input);
            // The box must have gained the focus through the move itself; no line of this loop
            // gives it the focus.
            QVERIFY2(input->hasActiveFocus(), qPrintable(focused()));
            QCOMPARE(input->property("text").toString(), answers[question]);

            // Tab moves on from the box, and a whole round of Tab meets no other question's box
            // and comes back to this one; the pages stay on the question shown.
            QStringList round;
            // Starting from null lets the loop take its first step although the box already has
            // the focus. It ends when Tab comes back to the box or after 30 presses, and the check
            // after the loop tells the two apart.
            QQuickItem *at = nullptr;
            for (int step = 0; step < 30 && at != input; ++step) {
                QTest::keyClick(&window, Qt::Key_Tab);
                at = window.activeFocusItem();
                QVERIFY2(at, "Tab left nothing with the keys");
                // Items without a name are recorded by their class, so that a failing round can
                // still be read as a path through the page.
                round << (at->objectName().isEmpty() ? QString::fromLatin1(at->metaObject()->className())
                                                     : at->objectName());
                if (step == 0)
                    QVERIFY2(at != input, "Tab did not move on from the answer box");
            }
            // After 30 presses without a return to the box, at is some other item, and the message
            // lists where Tab went.
            QVERIFY2(at == input, qPrintable(round.join(QStringLiteral(", "))));
            // A box belonging to a question not shown must stay out of the Tab chain. If it took
            // the focus, the pages would scroll to it while the controller's index stayed where it
            // was.
            for (int other = 0; other < 3; ++other) {
                if (other != question)
                    QVERIFY2(!round.contains(QStringLiteral("theoryAnswerInput_%1").arg(other)),
                             qPrintable(round.join(QStringLiteral(", "))));
            }
            // The round of Tab must leave the text as it was: no tab character typed, and nothing
            // selected and replaced.
            QCOMPARE(input->property("text").toString(), answers[question]);
            QCOMPARE(controller->currentIndex(), question);
            QTRY_COMPARE(pages->property("contentX").toDouble(), question * pages->width());
        }

        // Submitted by the keys: every question answered, each text under its own question.
        QVERIFY(tabToNamed(
            window, width >= 360 ? QStringLiteral("theorySubmitButton") : QStringLiteral("theorySubmitButtonWide"),
            12));
        // Space presses the submit button the Tab walk has just reached. At 340 wide that is the
        // button below the row, at 1280 the one within it; the limit is 360.
        QTest::keyClick(&window, Qt::Key_Space);
        QTRY_COMPARE(topDialogName(), QStringLiteral("confirmDialog"));
        QCOMPARE(topDialog()->property("message").toString(),
                 QStringLiteral("Submitting ends this attempt. You answered 3 of 3 questions."));
        for (int question = 0; question < 3; ++question)
            QCOMPARE(exam->questionActivities->find(101 + question)->attempt,
                     std::optional<QString>(answers[question]));
        // Answered with "no": the test ends at the confirmation, so nothing is submitted and no
        // marking reply has to be prepared on the server.
        DialogService::instance().close(DialogService::instance().topId(), false);
    }

    // The answer box stands clear of the action bar wherever it shows, and what is typed in it is
    // as large as the question's text; in a short window the box once ran on under the bar.
    void answerBoxClearOfTheBarInTheQuestionsSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("1280x560") << QSize(1280, 560);
        QTest::newRow("420x720") << QSize(420, 720);
    }
    void answerBoxClearOfTheBarInTheQuestionsSize()
    {
        QFETCH(QSize, size);
        QVERIFY(openRoot());
        view->window().resize(size);
        view->root()->setSize(size);
        QQuickItem *page =
            Router::instance().push(QStringLiteral("/theory-exam-page"), QVariant::fromValue(theoryPageExam(12)));
        QVERIFY(page);
        QQuickItem *input = itemNamed(page, QStringLiteral("theoryAnswerInput_0"));
        QQuickItem *prompt = itemNamed(page, QStringLiteral("theoryQuestionPrompt_0"));
        QVERIFY(input && prompt);
        QQuickItem *promptText = nullptr;
        // The prompt is a container whose text item appears once its HTML has been laid out. The
        // inner item is needed because the size of the letters is read from its font.
        QTRY_VERIFY((promptText = itemNamed(prompt, QStringLiteral("htmlBlockText"))));
        QVERIFY(waitSettled(page));
        QQuickItem *pages = itemNamed(page, QStringLiteral("theoryQuestionPages"));
        // The text field may be taller than what is shown of it, since it scrolls. The climb to
        // the enclosing scroll view finds the frame the learner sees; it goes by class name
        // because that class is private to Qt.
        QQuickItem *box = input->parentItem();
        while (box && !box->inherits("QQuickScrollView"))
            box = box->parentItem();
        QVERIFY(box);
        const QRectF shown = pages->mapRectToScene(QRectF(0, 0, pages->width(), pages->height()));
        // The page of a question can scroll as well, so the frame may reach below the visible
        // area. Cutting it with the view's rectangle, both in scene coordinates, leaves the part
        // that is really on the screen.
        const QRectF seen = box->mapRectToScene(QRectF(0, 0, box->width(), box->height())).intersected(shown);
        // Without this check a box entirely out of view would pass the test, since an empty
        // rectangle intersects nothing.
        QVERIFY(!seen.isEmpty());
        // The submit button stands in the row or, in a narrow window, under it.
        int buttons = 0;
        // Both submit buttons are in the list because the width decides which of them is visible;
        // the hidden one is skipped.
        for (const char *name :
             { "theoryBackButton", "theorySubmitButton", "theorySubmitButtonWide", "theoryNextButton" }) {
            QQuickItem *button = itemNamed(page, QString::fromLatin1(name), ItemVisibility::VisibleOnly);
            if (!button)
                continue;
            ++buttons;
            const QRectF at = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
            QVERIFY2(!seen.intersects(at), name);
        }
        // Back, Next and one submit button. The count also guards the loop above, which would pass
        // without comparing anything if no button were found.
        QCOMPARE(buttons, 3);
        // Compared in pixels and with the size the prompt really uses, so the test holds whatever
        // size the theme chooses for question text.
        QCOMPARE(input->property("font").value<QFont>().pixelSize(),
                 promptText->property("font").value<QFont>().pixelSize());
        input->forceActiveFocus();
        type(view->window(), QStringLiteral("Heat is absorbed from the surroundings"));
        QVERIFY(screenshots::saveLightAndDark(
            *view, QStringLiteral("theory_answer_box_%1x%2").arg(size.width()).arg(size.height())));
    }

    // The bar keeps Back, submit and Next in one row from 360 wide, else the submit button below.
    void actionBarLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneRow");
        QTest::newRow("359") << 359 << false;
        QTest::newRow("360") << 360 << true;
    }
    void actionBarLayout()
    {
        QFETCH(int, width);
        QFETCH(bool, oneRow);
        // The bar is loaded by itself, without the root, at the exact width to be tested. In the
        // page, margins could take some of that width and shift the limit.
        view = std::make_unique<QmlView>();
        view->window().resize(width, 300);
        QVERIFY2(view->load(QStringLiteral("qrc:/BrightPath/Exam/theory/ExamActionButtons.qml"),
                            { { QStringLiteral("width"), width } }),
                 qPrintable(view->errors()));
        QQuickItem *back = itemNamed(view->root(), QStringLiteral("theoryBackButton"));
        QQuickItem *next = itemNamed(view->root(), QStringLiteral("theoryNextButton"));
        QQuickItem *submit = itemNamed(
            view->root(), oneRow ? QStringLiteral("theorySubmitButton") : QStringLiteral("theorySubmitButtonWide"));
        QVERIFY(back && next && submit);
        QVERIFY(submit->isVisible());
        // The layout places its items after loading, so the first position is polled; the
        // comparisons after it can then be direct.
        QTRY_COMPARE(back->y(), next->y());
        if (oneRow) {
            QCOMPARE(submit->y(), back->y());
            QVERIFY(back->x() < submit->x() && submit->x() < next->x());
        } else {
            QVERIFY(submit->y() > back->y());
            // Standing alone on its line, the submit button takes much more room than Back. A
            // factor of 1.5 shows that without fixing exact widths.
            QVERIFY(submit->width() > back->width() * 1.5);
        }
        // The space kept under a question follows the same width.
        QVERIFY(!itemNamed(view->root(),
                           oneRow ? QStringLiteral("theorySubmitButtonWide") : QStringLiteral("theorySubmitButton"))
                     ->isVisible());
    }

    // The newest 50 of this package and learner, with the date after the duration; an evaluated
    // ring beside a pending spinner.
    void savedList()
    {
        // These are r-0 to r-50, 51 pending results, and r-51 is added at the end, which makes 52
        // for this learner and package. With a limit of 50 the list runs from r-51 down to r-2,
        // and r-0 and r-1 fall off.
        TheoryExamResultDb db;
        for (int i = 0; i < 51; ++i)
            awaitTask(db.create(storedResult(QStringLiteral("r-%1").arg(i), { 101, 102 }, false)));
        awaitTask(db.create(storedResult(QStringLiteral("other-content"), { 101 }, false, 9)));
        // The owner of a row comes from the active user at the time it is created, since both
        // learners' results carry the same username. The first learner is set again before r-51 is
        // stored and the page is opened.
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_other_learner"));
        awaitTask(db.create(storedResult(QStringLiteral("other-learner"), { 101 }, false)));
        ActiveUserService::instance().setLocalUserId(learner);
        TheoryExamResult marked = storedResult(QStringLiteral("r-51"), { 101, 102 }, true);
        awaitTask(db.create(marked));
        QVERIFY(awaitTask(db.updateScores(marked)));
        QVERIFY(openRoot());
        QQuickItem *page = Router::instance().push(QStringLiteral("/list-theory-saved-result-page"));
        QVERIFY(page);
        auto *list = qobject_cast<TheorySavedResultsController *>(
            findDeep(page, QStringLiteral("theorySavedResultsController")));
        QVERIFY(list);
        QTRY_VERIFY(!list->loading());
        QCOMPARE(list->resultList()->count(), 50);
        // First and last entry together with the count of 50 pin down both the order and the cut.
        // A row of the other package or learner among them would push r-2 off the end.
        QCOMPARE(list->results().front()->reference, QStringLiteral("r-51"));
        QCOMPARE(list->results().back()->reference, QStringLiteral("r-2"));
        const QString line = list->resultList()->row(0).value(QStringLiteral("line")).toString();
        QVERIFY2(line.startsWith(QStringLiteral("2 questions - 60 min - ")), qPrintable(line));
        // The time of storing is not known in advance, so the length alone is compared with that
        // of a sample. That still catches a date that is absent, has no seconds or carries a time
        // zone.
        QCOMPARE(line.size(), QStringLiteral("2 questions - 60 min - 2026-12-15 02:00:00").size());
        QTRY_VERIFY(itemNamed(page, QStringLiteral("theoryResultRing_1")));
        QVERIFY(
            itemNamed(itemNamed(page, QStringLiteral("theoryResultRing_0")), QStringLiteral("scoreRing"))->isVisible());
        QVERIFY(itemNamed(itemNamed(page, QStringLiteral("theoryResultRing_1")), QStringLiteral("pendingSpinner"))
                    ->isVisible());
        shoot(QStringLiteral("theory_saved_list"));
    }

    // While the results are read the page shows its loading state alone; the cards follow.
    void savedListLoadingStateWhileRead()
    {
        awaitTask(TheoryExamResultDb().create(storedResult(QStringLiteral("kept"), { 101, 102 }, false)));
        TheoryExamResult marked = storedResult(QStringLiteral("marked"), { 101 }, true);
        awaitTask(TheoryExamResultDb().create(marked));
        QVERIFY(awaitTask(TheoryExamResultDb().updateScores(marked)));
        QVERIFY(openRoot());
        // Holding the database keeps the page's read from finishing, so the loading state lasts
        // long enough to be examined. It starts after the rows are written, as those writes must
        // finish first.
        dbtest::HeldDatabase held;
        QVERIFY(held.holding());
        QQuickItem *page = Router::instance().push(QStringLiteral("/list-theory-saved-result-page"));
        QVERIFY(page);
        auto *list = qobject_cast<TheorySavedResultsController *>(
            findDeep(page, QStringLiteral("theorySavedResultsController")));
        QVERIFY(list);
        // No polling: the page has to be in its loading state as soon as it is pushed, or it would
        // briefly claim that there are no results.
        QVERIFY(list->loading());
        const auto shown = [page](const char *name) { return itemNamed(page, QLatin1String(name))->isVisible(); };
        QVERIFY(shown("theoryResultsLoading"));
        QVERIFY(!shown("theoryResultsError"));
        QVERIFY(!shown("theoryResultsEmpty"));
        QVERIFY(!shown("theoryResultsList"));
        QVERIFY(screenshots::saveLightAndDark(*view, QStringLiteral("theory_results_loading")));
        held.release();
        // Two results were stored, so a visible card with index 1 means that both have arrived.
        // The loading and empty states are looked at after that.
        QTRY_VERIFY(itemNamed(page, QStringLiteral("theoryResultCard_1"), ItemVisibility::VisibleOnly));
        QVERIFY(!list->loading());
        QVERIFY(!shown("theoryResultsLoading"));
        QVERIFY(!shown("theoryResultsEmpty"));
        QVERIFY(screenshots::saveLightAndDark(*view, QStringLiteral("theory_results_list")));
    }

    // A list that cannot be read says so and offers "Try again".
    void savedListReadFailureOffersTryAgain()
    {
        awaitTask(TheoryExamResultDb().create(storedResult(QStringLiteral("kept"), { 101 }, false)));
        // With no active learner the read fails even though a row is there, which is how the error
        // state is produced. The row must be stored before this line, while there is still a
        // learner to own it.
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        QVERIFY(openRoot());
        QQuickItem *page = Router::instance().push(QStringLiteral("/list-theory-saved-result-page"));
        auto *list = qobject_cast<TheorySavedResultsController *>(
            findDeep(page, QStringLiteral("theorySavedResultsController")));
        QTRY_COMPARE(list->errorText(), TheorySavedResultsController::failedText);
        QQuickItem *error = itemNamed(page, QStringLiteral("theoryResultsError"));
        QVERIFY(error->isVisible());
        QCOMPARE(error->property("actionLabel").toString(), QStringLiteral("Try again"));
        QVERIFY(!itemNamed(page, QStringLiteral("theoryResultsList"))->isVisible());
        QVERIFY(!itemNamed(page, QStringLiteral("theoryResultsEmpty"))->isVisible());
        QVERIFY(screenshots::saveLightAndDark(*view, QStringLiteral("theory_results_error")));
        // The cause is removed before the button is pressed, so the second read succeeds and finds
        // the one row stored at the start.
        ActiveUserService::instance().setLocalUserId(learner);
        QVERIFY(clickItem(itemNamed(error, QStringLiteral("emptyAction"), ItemVisibility::VisibleOnly)));
        QTRY_COMPARE(list->resultList()->count(), 1);
        QVERIFY(!error->isVisible());
        QTRY_VERIFY(itemNamed(page, QStringLiteral("theoryResultCard_0"), ItemVisibility::VisibleOnly));
    }

    // The side drawer's "Theory Results History" opens the list.
    void drawerOpensTheSavedList()
    {
        QVERIFY(openRoot());
        // The menu object is used directly, without opening the drawer, so this covers the entry's
        // name and the route it leads to. The stores are empty, hence the empty state on the page.
        SideDrawerMenu menu;
        menu.trigger(QStringLiteral("theoryResults"));
        QTRY_COMPARE(Router::instance().currentItem()->objectName(), QStringLiteral("listTheorySavedResult"));
        QTRY_VERIFY(itemNamed(Router::instance().currentItem(), QStringLiteral("theoryResultsEmpty"))->isVisible());
    }

    // The review of a stored result: a question gone from its paper is dropped, the overview opens
    // by itself (with "Done" for a marked result), Next twice shows question 3.
    void savedReviewOfAMarkedResult()
    {
        TheoryExamResultDb db;
        // 999 is not in the bank, so the review has three questions while the stored result still
        // counts four. It stands in the middle on purpose: 102 and 103 must close up behind it.
        TheoryExamResult marked = storedResult(QStringLiteral("review-1"), { 101, 999, 102, 103 }, true);
        awaitTask(db.create(marked));
        QVERIFY(awaitTask(db.updateScores(marked)));
        QVERIFY(openRoot());
        QQuickItem *listPage = Router::instance().push(QStringLiteral("/list-theory-saved-result-page"));
        auto *list = qobject_cast<TheorySavedResultsController *>(
            findDeep(listPage, QStringLiteral("theorySavedResultsController")));
        QTRY_COMPARE(list->resultList()->count(), 1);
        QTRY_VERIFY(itemNamed(listPage, QStringLiteral("theoryResultCard_0")));
        clickInWindow(view->window(), itemNamed(listPage, QStringLiteral("theoryResultCard_0")));
        QTRY_COMPARE(topDialogName(), QStringLiteral("theoryExamResultOverview"));
        QQuickItem *page = Router::instance().currentItem();
        QCOMPARE(page->objectName(), QStringLiteral("theoryExamPreviewPage"));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/theory-exam-preview-page"));
        QVERIFY(overlayItem(QStringLiteral("theoryOverviewDone"))->isVisible());
        QCOMPARE(textOf(overlayItem(QStringLiteral("theoryOverviewStatusLine"))), QStringLiteral("75.0% - Excellent"));
        shoot(QStringLiteral("theory_review_overview"));
        DialogService::instance().closeTop();
        QTRY_COMPARE(DialogService::instance().openCount(), 0);
        QCOMPARE(textOf(itemNamed(page, QStringLiteral("theoryReviewPosition"))), QStringLiteral("Question 1 of 3"));
        clickInWindow(view->window(), itemNamed(page, QStringLiteral("theoryNextButton")));
        clickInWindow(view->window(), itemNamed(page, QStringLiteral("theoryNextButton")));
        QCOMPARE(textOf(itemNamed(page, QStringLiteral("theoryReviewPosition"))), QStringLiteral("Question 3 of 3"));
        // A third press on the last question must change nothing, neither wrapping round to
        // question 1 nor running past the end.
        clickInWindow(view->window(), itemNamed(page, QStringLiteral("theoryNextButton")));
        QCOMPARE(textOf(itemNamed(page, QStringLiteral("theoryReviewPosition"))), QStringLiteral("Question 3 of 3"));

        // The details page from the overview.
        auto *controller = qobject_cast<TheoryExamController *>(page->property("controller").value<QObject *>());
        controller->showOverview();
        QTRY_VERIFY(overlayItem(QStringLiteral("theoryOverviewDetails")));
        clickInWindow(view->window(), overlayItem(QStringLiteral("theoryOverviewDetails")));
        QTRY_COMPARE(Router::instance().currentItem()->objectName(), QStringLiteral("theorySubjectResultDetailPage"));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/theory-subject-result-detail-page"));
        QQuickItem *detail = Router::instance().currentItem();
        QCOMPARE(detail->property("title").toString(), QStringLiteral("CHM Assessment"));
        // The details are those of the stored result, so the dropped question still counts: four
        // attempted here against the three questions in the review.
        QCOMPARE(textOf(itemNamed(detail, QStringLiteral("theoryDetailAttempted"))), QStringLiteral("4"));
        // Four questions at 75 per cent of one mark each give 0.75 * 4 = 3.0.
        QCOMPARE(textOf(itemNamed(detail, QStringLiteral("theoryDetailMarks"))), QStringLiteral("3.0"));
        // Four questions of 40 seconds each make 160 seconds, which is 2 minutes and 40 seconds;
        // the time on the dropped question is included.
        QCOMPARE(textOf(itemNamed(detail, QStringLiteral("theoryDetailTimeSpent"))),
                 QStringLiteral("Time spent: 2mins 40secs"));
        QObject *table = findDeep(detail, QStringLiteral("theoryResultTable"));
        QVERIFY(table);
        QObject *row = table->property("row").value<QObject *>();
        QVERIFY(row);
        QCOMPARE(row->property("attemptsText").toString(), QStringLiteral("4/4"));
        QCOMPARE(row->property("percentText").toString(), QStringLiteral("75.0"));
        // The history chart of the result's subject (by its id and code) under the score card.
        QObject *chart = findDeep(detail, QStringLiteral("theoryHistoryChart"));
        QVERIFY(chart);
        auto *history = chart->property("history").value<CourseResultHistory *>();
        QVERIFY(history);
        QCOMPARE(history->courseId(), qint64(31));
        QCOMPARE(history->courseCode(), QStringLiteral("CHM"));
        QCOMPARE(history->heading(), QStringLiteral("Previous CHM Results"));
        QTRY_VERIFY(!history->loading());
        // The table's three columns stand side by side.
        QQuickItem *first = itemNamed(detail, QStringLiteral("assessmentCell_0_0"));
        QQuickItem *last = itemNamed(detail, QStringLiteral("assessmentCell_0_2"));
        QVERIFY(first && last);
        // The last column must begin where the first ends, with one pixel allowed for rounding.
        // The width above 50 rules out cells not laid out yet, and the longer limit gives the
        // layout time to settle.
        QTRY_VERIFY_WITH_TIMEOUT(last->x() > first->x() + first->width() - 1 && first->width() > 50, 10000);
        shoot(QStringLiteral("theory_detail"));
        // Mode and size are put back at the end of this block. It runs only when pictures are
        // asked for, so no later check may depend on it.
        if (screenshots::wanted()) {
            // Dark, then a narrow window (one column, the narrow app bar) in both modes.
            Theme::instance().setMode(Theme::Dark);
            shoot(QStringLiteral("theory_detail"));
            view->window().resize(600, 720);
            view->root()->setSize(QSizeF(600, 720));
            shoot(QStringLiteral("theory_detail_narrow"));
            Theme::instance().setMode(Theme::Light);
            shoot(QStringLiteral("theory_detail_narrow"));
            view->window().resize(1280, 720);
            view->root()->setSize(QSizeF(1280, 720));
        }
    }

    // The detail body stands in two columns from 760 wide, in one below.
    void detailColumnsFollowTheBodyWidth()
    {
        // No root and no database are needed here: the result is made from the exam itself. It is
        // attached before the controller receives the exam, so that the page has a result to show
        // from the start.
        const auto exam = theoryPageExam(3);
        exam->result = std::make_shared<TheoryExamResult>(TheoryExamResult::fromExam(*exam));
        TheoryExamController controller;
        controller.setExamArgument(QVariant::fromValue(exam));
        view = std::make_unique<QmlView>();
        view->window().resize(1000, 700);
        QVERIFY2(view->load(QStringLiteral("qrc:/BrightPath/Exam/theory/TheorySubjectResultDetailPage.qml"),
                            { { QStringLiteral("controller"), QVariant::fromValue(&controller) } }),
                 qPrintable(view->errors()));
        view->root()->setSize(QSizeF(1000, 700));
        QQuickItem *body = itemNamed(view->root(), QStringLiteral("theoryDetailBody"));
        QQuickItem *grid = itemNamed(view->root(), QStringLiteral("theoryDetailGrid"));
        QVERIFY(body && grid);
        QTRY_VERIFY(body->width() > 0);
        // The page keeps a fixed space beside the body. Adding that inset to the wanted width
        // gives the root width that makes the body exactly 759 or 760 wide, one pixel on either
        // side of the limit.
        const qreal inset = 1000 - body->width();
        for (const int width : { 759, 760 }) {
            view->root()->setWidth(width + inset);
            QTRY_COMPARE(body->width(), qreal(width));
            QCOMPARE(grid->property("columns").toInt(), width >= 760 ? 2 : 1);
        }
    }

    // A pending stored result can be marked from its review: the marks are stored and the
    // overview shows them.
    void savedReviewMarksAPendingResult()
    {
        // 100 and 50 per cent of one mark each make 1.5 marks out of 2, which is 75 per cent; the
        // headline and the stored row below must both agree with that.
        content->on(
            markingPath,
            StandInServer::Reply::json(R"({"data":[{"question_id":101,"score":100},{"question_id":102,"score":50}]})"));
        TheoryExamResultDb db;
        awaitTask(db.create(storedResult(QStringLiteral("pending-1"), { 101, 102 }, false)));
        QVERIFY(openRoot());
        // The review is given the row as read back from the database and not the object that was
        // stored, just as a review opened from the list would work from stored data.
        const std::vector<TheoryExamResult> rows = awaitTask(db.fetchAll());
        QCOMPARE(int(rows.size()), 1);
        QQuickItem *page =
            Router::instance().push(QStringLiteral("/theory-exam-preview-page"),
                                    QVariant::fromValue(std::make_shared<TheoryExamResult>(rows.front())));
        QTRY_VERIFY(overlayItem(QStringLiteral("theoryOverviewEvaluate")));
        QVERIFY(overlayItem(QStringLiteral("theoryOverviewEvaluate"))->isVisible());
        clickInWindow(view->window(), overlayItem(QStringLiteral("theoryOverviewEvaluate")));
        auto *controller = qobject_cast<TheoryExamController *>(page->property("controller").value<QObject *>());
        // The marking goes over the network, so the controller is polled first. "Done" is looked
        // for after that, when the overview has had reason to change.
        QTRY_VERIFY(controller->evaluated());
        QTRY_VERIFY(overlayItem(QStringLiteral("theoryOverviewDone")));
        QCOMPARE(textOf(overlayItem(QStringLiteral("theoryOverviewHeadline"))), QStringLiteral("1.5 marks earned"));
        // A fresh read by reference shows that the marks were saved to the existing row and are
        // not just held by the open page.
        const std::optional<TheoryExamResult> row = awaitTask(db.fetchByReference(QStringLiteral("pending-1")));
        QVERIFY(row->is_evaluated);
        QCOMPARE(row->score_percent, 75.0);
    }

    // A result whose subject is no longer installed cannot be reviewed.
    void savedReviewWithoutItsSubject()
    {
        QVERIFY(openRoot());
        TheoryExamResult orphan = storedResult(QStringLiteral("orphan"), { 101 }, true);
        // The bank knows subject 31 alone, so 77 cannot be found, although question 101 itself
        // still exists. The object goes straight to the page without being stored.
        orphan.course_id = 77;
        QQuickItem *page = Router::instance().push(QStringLiteral("/theory-exam-preview-page"),
                                                   QVariant::fromValue(std::make_shared<TheoryExamResult>(orphan)));
        QQuickItem *error = itemNamed(page, QStringLiteral("theoryReviewError"));
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->property("message").toString(), TheoryExamPreviewController::failedText);
        QCOMPARE(error->property("actionLabel").toString(), QStringLiteral("Try again"));
        // The overview, which otherwise opens by itself in a saved review, must stay away here, or
        // it would cover the message and its "Try again".
        QCOMPARE(DialogService::instance().openCount(), 0);
        QVERIFY(screenshots::saveLightAndDark(*view, QStringLiteral("theory_review_error")));
    }
};

// As the test class is declared in this .cpp file, its .moc file has to be included after the
// class, as the next line does.
BP_TEST_MAIN(TestTheoryPages)
#include "test_theory_pages.moc"
