// A saved result reopened: the breakdown page (slabs, the tutor's lock, the result dialog opening
// by itself, a failed rebuild), and one subject's question review with the smart review panel
// and each way its reload can fail.
#include "app_root.h"
#include "exam_storage_fixture.h"
#include "exam_test_fixture.h"
#include "qml_items.h"
#include "qml_view.h"
#include "question_bank.h"
#include "screenshots.h"
#include "test_registry.h"

#include "core/dialogs/dialog_service.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/util/message_service.h"
#include "exam/review/exam_course_preview_controller.h"
#include "exam/review/exam_preview_controller.h"
#include "exam/session/exam_controller.h"
#include "model/page_args/exam_page_args.h"
#include "storage/database/exam_course_result_db.h"
#include "storage/database/exam_result_db.h"

#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace examtest;

namespace {

// Answers the subject's first `right` questions with the key and the next `wrong` with another
// letter.
void answerRightAndWrong(ExamCourse &subject, int right, int wrong)
{
    // The two runs of answers are consecutive: 25 right and 5 wrong mark questions 0 to 24 with A
    // and 25 to 29 with B, and in a paper of 40 the last ten get no attempt at all. The index is
    // unchecked, so `right + wrong` must not exceed the number of questions.
    for (int i = 0; i < right + wrong; ++i)
        subject.questionAttemptHandler.setAttempt((*subject.questions)[std::size_t(i)],
                                                  i < right ? QStringLiteral("A") : QStringLiteral("B"));
}

}

// Each test stores a result through the database, then reaches the pages as the app does, by
// pushing a route on a freshly loaded app root. The router, the dialog service and the message
// service are singletons that outlive a single test, so `cleanup()` has to leave no dialog open
// for the next one.
class TestExamReview : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReviewStage> stage;
    // Made by `open()` and not by `init()`, so that a test can store its result and spoil the
    // content before any page exists. It is declared after the stage and therefore also destroyed
    // before it.
    std::unique_ptr<QmlView> view;

    // Stores a marked exam of English (40 questions: 25 right, 5 wrong) and Maths (3: 2 right),
    // puts its subjects, papers and questions in the content, and gives the stored result as the
    // saved-results list reads it.
    ExamResult storeExam(bool showResult = true)
    {
        // The third argument is the subject's first question id, so the two id ranges, from 100
        // and from 200, do not overlap.
        std::vector<ExamCourse> subjects { subject(1, 40, 100), subject(2, 3, 200) };
        // The bank gets copies, taken while `subjects` is still whole; the exam below takes the
        // vector itself by move.
        stage->content.bank.courses = { subjects[0].course, subjects[1].course };
        for (const ExamCourse &s : subjects) {
            stage->content.bank.papers[s.course.id] = { *s.course_session };
            stage->content.bank.questions[s.course_session->id] = *s.questions;
        }
        // `subjects` must not be read after this. The answers are therefore set through the exam's
        // own courses.
        auto made = exam(std::move(subjects));
        answerRightAndWrong(made->exam_courses[0], 25, 5);
        answerRightAndWrong(made->exam_courses[1], 2, 0);
        // Scores have to be worked out after the answers are in and before `examResult` is
        // dereferenced in the lines that follow.
        made->calculate();
        // Set on the result before it is copied and stored, so that the flag reaches the database
        // and comes back with the fetched row.
        made->examResult->show_result = showResult;
        ExamResult result = *made->examResult;
        awaitTask(ExamResultDb().createExamResultAndChildren(result));
        // Reading the row back gives the pages what the database holds, not the object in memory.
        // The dereference relies on the row being found by its reference.
        return *awaitTask(ExamResultDb().fetchByReference(result.reference));
    }

    // Gives the pushed page, or null when the app root does not load, in which case the QML errors
    // are printed. Each call replaces the view, so pages and items obtained from an earlier call
    // must not be used afterwards.
    QQuickItem *open(const QString &route, const QVariant &argument, int width = 1280)
    {
        view = std::make_unique<QmlView>();
        // The size is set before the root loads, so the page is laid out at the tested width from
        // the start.
        view->window().resize(width, 720);
        if (!loadAppRoot(*view, QString())) {
            qWarning() << view->errors();
            return nullptr;
        }
        return Router::instance().push(route, argument);
    }
    // Gives null both when nothing in the page has that object name and when the object found is
    // of another type.
    static ExamPreviewController *breakdownOf(QQuickItem *page)
    {
        return qobject_cast<ExamPreviewController *>(findDeep(page, QStringLiteral("examPreviewController")));
    }
    static ExamCoursePreviewController *reviewOf(QQuickItem *page)
    {
        return qobject_cast<ExamCoursePreviewController *>(
            findDeep(page, QStringLiteral("examCoursePreviewController")));
    }
    QString slabText(QQuickItem *slab, const QString &name)
    {
        QQuickItem *item = itemNamed(slab, name);
        return item ? item->property(name.startsWith(QLatin1String("slabMetric")) ? "valueText" : "text").toString()
                    : QStringLiteral("<none>");
    }

private slots:
    void init() { stage = std::make_unique<ReviewStage>(); }
    void cleanup()
    {
        // Dialogs are closed while the view they are shown in still exists. A negative `topId()`
        // means that none is left.
        while (DialogService::instance().topId() >= 0)
            DialogService::instance().closeTop();
        // The view goes before the stage, so that no page outlives the content and storage it was
        // loaded from.
        view.reset();
        stage.reset();
    }

    // The slabs' figures: unanswered questions count as incorrect; the percentage is rounded
    // (66.65 shows 67). The result dialog opens by itself over the rebuilt exam.
    void breakdownShowsEachSubject()
    {
        const ExamResult saved = storeExam();
        QQuickItem *page = open(QStringLiteral("/exam-preview-page"), QVariant::fromValue(saved));
        QVERIFY(page);
        ExamPreviewController *controller = breakdownOf(page);
        QVERIFY(controller);
        // The exam is rebuilt asynchronously, so the state is polled instead of read once.
        QTRY_VERIFY(controller->loaded());
        QQuickItem *english = nullptr;
        // The slab is looked up anew on each poll, since its delegate may appear later than the
        // controller's `loaded()`.
        QTRY_VERIFY((english = itemNamed(page, QStringLiteral("examPreviewSlab_0"))));
        QCOMPARE(slabText(english, QStringLiteral("slabTitle")), QStringLiteral("English - 2019"));
        QCOMPARE(slabText(english, QStringLiteral("slabMetric_Correct")), QStringLiteral("25"));
        // 40 questions less 25 right gives 15: the 5 wrong answers and the 10 never answered.
        // Attempted is 25 + 5 = 30, so attempted and incorrect overlap and do not add up to 40.
        QCOMPARE(slabText(english, QStringLiteral("slabMetric_Incorrect")), QStringLiteral("15"));
        QCOMPARE(slabText(english, QStringLiteral("slabMetric_Attempted")), QStringLiteral("30"));
        // 25 of 40 is 62.5, which is shown rounded up.
        QCOMPARE(slabText(english, QStringLiteral("slabPercent")), QStringLiteral("63%"));
        QQuickItem *maths = itemNamed(page, QStringLiteral("examPreviewSlab_1"));
        QCOMPARE(slabText(maths, QStringLiteral("slabPercent")), QStringLiteral("67%"));
        // The chevron marks a slab that can be opened; a locked one is checked for `slabLock`
        // instead.
        QVERIFY(itemNamed(english, QStringLiteral("slabChevron")));

        // The dialog opened once, by itself, over the rebuilt exam in review mode.
        QObject *dialog = nullptr;
        // The search starts from the window's content item because the dialog is not looked for
        // inside the page.
        QTRY_VERIFY((dialog = findDeep(view->window().contentItem(), QStringLiteral("showResultDialog"))));
        // The shared pointer is held by the test, so the exam stays valid for the checks whatever
        // happens to the dialog.
        const auto exam = dialog->property("exam").value<std::shared_ptr<Exam>>();
        QVERIFY(exam);
        QCOMPARE(exam->mode, QStringLiteral("review"));
        // Both subjects count, answered or not: 40 + 3.
        QCOMPARE(exam->examResult->num_of_questions, qint64(43));
        QCOMPARE(DialogService::instance().openCount(), 1);
        screenshots::saveLightAndDark(*view, QStringLiteral("breakdown_dialog"));
        // Closing brings the open count back to zero. Without it the last check would pass even if
        // the app bar's button did nothing.
        DialogService::instance().closeTop();
        screenshots::saveLightAndDark(*view, QStringLiteral("breakdown"));
        // The app bar's "Show overall result" opens it again.
        QQuickItem *again = nullptr;
        QTRY_VERIFY((again = itemNamed(view->window().contentItem(), QStringLiteral("showOverallResult"),
                                       ItemVisibility::VisibleOnly)));
        // Invoking `clicked` by name emits the signal even on a disabled button, so the enabled
        // state has to be checked separately.
        QTRY_VERIFY(again->isEnabled());
        QMetaObject::invokeMethod(again, "clicked");
        QTRY_COMPARE(DialogService::instance().openCount(), 1);
    }

    // Two slabs per row from a body 760 wide, one below.
    void breakdownColumns()
    {
        const ExamResult saved = storeExam();
        QQuickItem *page = open(QStringLiteral("/exam-preview-page"), QVariant::fromValue(saved), 900);
        QVERIFY(page);
        // The body is the window less a fixed frame: open the page again in a window that makes
        // the body 760 wide, then 759.
        const int frame = 900 - int(itemNamed(page, QStringLiteral("examPreviewSlabs"))->width());
        for (const int body : { 760, 759 }) {
            // This replaces the view, so the page, the controller and the slabs are all looked up
            // again in each round.
            page = open(QStringLiteral("/exam-preview-page"), QVariant::fromValue(saved), body + frame);
            QTRY_VERIFY(breakdownOf(page)->loaded());
            QQuickItem *grid = itemNamed(page, QStringLiteral("examPreviewSlabs"));
            QCOMPARE(int(grid->width()), body);
            QQuickItem *first = nullptr;
            QQuickItem *second = nullptr;
            QTRY_VERIFY((first = itemNamed(grid, QStringLiteral("examPreviewSlab_0")))
                        && (second = itemNamed(grid, QStringLiteral("examPreviewSlab_1"))));
            // Both positions are taken in the grid's coordinates, which makes them comparable
            // whatever items lie between slab and grid.
            const QPointF a = first->mapToItem(grid, QPointF());
            const QPointF b = second->mapToItem(grid, QPointF());
            if (body == 760) {
                QCOMPARE(a.y(), b.y());
                // With a gap of 16 each slab is (760 - 16) / 2 = 372 wide, and the second starts
                // at 372 + 16 = 388.
                QCOMPARE(first->width(), (760 - 16) / 2.0);
                QCOMPARE(b.x() - a.x(), first->width() + 16);
            } else {
                // One pixel less and the slabs stack: the same left edge, the full 759 in width,
                // and the gap of 16 now between the rows.
                QCOMPARE(a.x(), b.x());
                QCOMPARE(first->width(), 759.0);
                QCOMPARE(b.y() - a.y(), first->height() + 16);
            }
            // The result dialog may have opened by itself over this page; it is closed before the
            // next round replaces the view.
            while (DialogService::instance().topId() >= 0)
                DialogService::instance().closeTop();
        }
    }

    // A result whose details the tutor hides: scores stay, a slab says why it does not open.
    void lockedSubjectStays()
    {
        const ExamResult saved = storeExam(false);
        QQuickItem *page = open(QStringLiteral("/exam-preview-page"), QVariant::fromValue(saved));
        QVERIFY(page);
        ExamPreviewController *controller = breakdownOf(page);
        QTRY_VERIFY(controller->loaded());
        // The dialog appears even when the details are hidden. It is awaited and closed first, so
        // that the later click meets the slab and not a dialog above it.
        QTRY_VERIFY(findDeep(view->window().contentItem(), QStringLiteral("showResultDialog")));
        DialogService::instance().closeTop();
        QQuickItem *slab = nullptr;
        QTRY_VERIFY((slab = itemNamed(page, QStringLiteral("examPreviewSlab_0"))));
        QVERIFY(itemNamed(slab, QStringLiteral("slabLock")));
        screenshots::saveLightAndDark(*view, QStringLiteral("breakdown_locked"));
        QCOMPARE(slabText(slab, QStringLiteral("slabMetric_Correct")), QStringLiteral("25"));
        QVERIFY(clickItem(slab));
        // The message shows that the click has been handled, so the route compared next is the one
        // after the click, not before it.
        QTRY_COMPARE(MessageService::instance().lastMessage().value(QStringLiteral("message")).toString(),
                     ExamPreviewController::lockedText);
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/exam-preview-page"));
    }

    // A subject no longer in the content: "Unable to load result" with "Try again", which loads
    // once the content is back.
    void breakdownFailureTriesAgain()
    {
        const ExamResult saved = storeExam();
        // A copy taken before the course is removed, to be put back for the second attempt.
        const std::vector<Course> installed = stage->content.bank.courses;
        // Removes Maths, the last course. Its paper and questions stay in the bank, and the saved
        // result still refers to it.
        stage->content.bank.courses.pop_back();
        QQuickItem *page = open(QStringLiteral("/exam-preview-page"), QVariant::fromValue(saved));
        QVERIFY(page);
        ExamPreviewController *controller = breakdownOf(page);
        // The end of loading is awaited here, not `loaded()`, because this load is expected to end
        // in an error.
        QTRY_VERIFY(!controller->loading());
        QCOMPARE(controller->errorText(), ExamPreviewController::errorTitle);
        QQuickItem *state = itemNamed(page, QStringLiteral("examPreviewState"));
        QVERIFY(state->isVisible());
        QCOMPARE(state->property("title").toString(), QStringLiteral("Unable to load result"));
        QCOMPARE(state->property("actionLabel").toString(), QStringLiteral("Try again"));
        // The dialog that opens by itself needs a rebuilt exam, so none may appear after a
        // failure.
        QCOMPARE(DialogService::instance().openCount(), 0);
        stage->content.bank.courses = installed;
        // Called by name, as QML would call it; the result is false if the controller has no
        // invokable `retry`.
        QVERIFY(QMetaObject::invokeMethod(controller, "retry"));
        QTRY_VERIFY(controller->loaded());
        QTRY_VERIFY(!state->isVisible());
    }

    // A slab opens its subject's review: one card per question with the answers marked, the
    // heading, and the subject's smart review panel with the review's controller.
    void subjectReviewFromTheBreakdown()
    {
        const ExamResult saved = storeExam();
        QQuickItem *breakdown = open(QStringLiteral("/exam-preview-page"), QVariant::fromValue(saved));
        ExamPreviewController *controller = breakdownOf(breakdown);
        QTRY_VERIFY(controller->loaded());
        QTRY_VERIFY(findDeep(view->window().contentItem(), QStringLiteral("showResultDialog")));
        DialogService::instance().closeTop();
        // Indexes count from zero, so 1 is Maths.
        QVERIFY(controller->openSubject(1));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/exam-course-preview-page"));
        // Read only after the route has changed; earlier it would still be the breakdown page.
        QQuickItem *page = Router::instance().currentItem();
        QCOMPARE(page->property("subtitle").toString(), QStringLiteral("Maths"));
        ExamCoursePreviewController *review = reviewOf(page);
        // The review's exam controller is null until the subject has been reloaded, and the lines
        // below dereference it.
        QTRY_VERIFY(review->controller());
        QCOMPARE(review->controller()->exam().mode, QStringLiteral("review"));
        // The review is built around an exam holding just this subject. That is why the panel's
        // subject index is 0 although the slab's was 1.
        QCOMPARE(review->controller()->exam().exam_courses.size(), std::size_t(1));
        QCOMPARE(review->controller()->exam().exam_courses[0].course.exam_content_id, std::optional<qint64>(1));

        QQuickItem *title = nullptr;
        QTRY_VERIFY((title = itemNamed(page, QStringLiteral("reviewTitle"))));
        QCOMPARE(title->property("text").toString(), QStringLiteral("Maths 2019"));
        QCOMPARE(itemNamed(page, QStringLiteral("reviewCount"))->property("text").toString(),
                 QStringLiteral("3 questions available for review"));
        QObject *panel = nullptr;
        QTRY_VERIFY((panel = findDeep(page, QStringLiteral("postExamReviewPanel"))));
        // Compares pointers: the panel must work on the very controller of the review, not on one
        // of its own with the same data.
        QCOMPARE(panel->property("controller").value<ExamController *>(), review->controller());
        QCOMPARE(panel->property("subjectIndex").toInt(), 0);

        // The panel above the cards is tall: have the list make every card, also those below the fold.
        QQuickItem *list = itemNamed(page, QStringLiteral("reviewList"));
        QVERIFY(list);
        list->setProperty("cacheBuffer", 100000);
        QStringList positions;
        QStringList markers;
        for (int i = 0; i < 3; ++i) {
            QQuickItem *card = nullptr;
            QTRY_VERIFY((card = itemNamed(page, QStringLiteral("reviewCard_%1").arg(i))));
            positions << itemNamed(card, QStringLiteral("reviewCardPosition"))->property("text").toString();
            markers << itemNamed(card, QStringLiteral("reviewCardMarker"))->property("kind").toString();
            QVERIFY(itemNamed(card, QStringLiteral("displayAllOptions")));
        }
        QCOMPARE(positions, (QStringList { "Question 1 of 3", "Question 2 of 3", "Question 3 of 3" }));
        screenshots::saveLightAndDark(*view, QStringLiteral("subject_review"));
        // The first two Maths questions were answered right and the third left unanswered, so the
        // first two markers must be alike and the third different. Comparing them with each other
        // keeps the names of the kinds out of the test.
        QCOMPARE(markers.mid(0, 2), (QStringList { markers[0], markers[0] }));
        QVERIFY(markers[2] != markers[0]);
    }

    // Closing the result dialog by its button, then one tap on a slab opens the subject's review,
    // whose making and closing warn of nothing.
    void oneTapAfterTheDialogOpensTheSubject()
    {
        // Both filters must be set before the first page is made, since they act only on warnings
        // logged after them.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot create new component instance")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("items in the process of being created")));
        const ExamResult saved = storeExam();
        QQuickItem *breakdown = open(QStringLiteral("/exam-preview-page"), QVariant::fromValue(saved));
        QTRY_VERIFY(breakdownOf(breakdown)->loaded());
        QQuickItem *close = nullptr;
        // The dialog's own button is clicked here, where other tests call the service, because the
        // state left by that way of closing is what the next tap depends on.
        QTRY_VERIFY((close = itemNamed(view->window().contentItem(), QStringLiteral("resultDialogClose"),
                                       ItemVisibility::VisibleOnly)));
        QVERIFY(clickItem(close));
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        // Clicked once and not retried: a repeated click would hide a first tap that got lost.
        QVERIFY(clickItem(itemNamed(breakdown, QStringLiteral("examPreviewSlab_0"))));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/exam-course-preview-page"));
        QQuickItem *page = Router::instance().currentItem();
        QQuickItem *title = nullptr;
        QTRY_VERIFY((title = itemNamed(page, QStringLiteral("reviewTitle"), ItemVisibility::VisibleOnly)));
        QCOMPARE(title->property("text").toString(), QStringLiteral("English 2019"));
        QVERIFY(itemNamed(page, QStringLiteral("reviewCard_0")));
        // Destroying the view inside the test, instead of leaving it to `cleanup()`, puts the
        // closing of the page under the two warning filters too.
        view.reset();
    }

    // Each way the subject's reload can fail.
    void subjectReviewFailures_data()
    {
        // `fault` selects the branch that spoils the content or the arguments, `message` is the
        // text expected on the page, and `tryAgain` tells whether a retry is offered.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("tryAgain");
        QTest::newRow("a question gone from its paper")
            << "question gone" << ExamCoursePreviewController::failedText << true;
        QTest::newRow("the subject gone") << "subject gone" << ExamCoursePreviewController::failedText << true;
        QTest::newRow("an unreadable file") << "unreadable" << ExamCoursePreviewController::failedText << true;
        // The only row without a retry: the cause lies in the stored result, not in content that
        // may come back.
        QTest::newRow("questions from the server") << "paper 0" << ExamCoursePreviewController::serverText << false;
    }
    void subjectReviewFailures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(bool, tryAgain);
        const ExamResult saved = storeExam();
        // The page takes the subject's own result row beside the exam's, so the rows are fetched
        // and Maths, the second, is passed on directly without going through the breakdown.
        const auto subjects = awaitTask(ExamCourseResultDb().fetchByExamReference(saved.reference));
        ExamCoursePreviewArgs args { saved, subjects.at(1) };
        // Copies from before the fault, for restoring the content later.
        const auto installedQuestions = stage->content.bank.questions;
        const auto installedCourses = stage->content.bank.courses;
        // 20 is the key of the Maths paper. Dropping its last question leaves two in the content
        // while the saved result still counts three.
        if (fault == QLatin1String("question gone"))
            stage->content.bank.questions[20].pop_back();
        else if (fault == QLatin1String("subject gone"))
            stage->content.bank.courses.pop_back();
        else if (fault == QLatin1String("unreadable"))
            stage->content.bank.failAt = QStringLiteral("listQuestions");
        else
            args.examCourseResult.course_session_id = 0;

        QQuickItem *page = open(QStringLiteral("/exam-course-preview-page"), QVariant::fromValue(args));
        QVERIFY(page);
        ExamCoursePreviewController *review = reviewOf(page);
        QTRY_VERIFY(!review->loading());
        QQuickItem *state = itemNamed(page, QStringLiteral("examCoursePreviewState"));
        QVERIFY(state->isVisible());
        QCOMPARE(state->property("title").toString(), QStringLiteral("Unable to load review"));
        QCOMPARE(state->property("message").toString(), message);
        QCOMPARE(state->property("actionLabel").toString(), tryAgain ? QStringLiteral("Try again") : QString());
        // After a failure the subtitle is the general text, not the subject's name that a loaded
        // review shows.
        QCOMPARE(page->property("subtitle").toString(), QStringLiteral("Question-by-question review"));
        // With paper 0 the arguments themselves stay the same, so restoring the bank would change
        // nothing and there is no retry to test.
        if (!tryAgain)
            return;
        // Once the content is whole again, "Try again" shows the review.
        stage->content.bank.questions = installedQuestions;
        // All three sources are reset whichever fault was set; for those left untouched this
        // changes nothing.
        stage->content.bank.courses = installedCourses;
        stage->content.bank.failAt.clear();
        QVERIFY(QMetaObject::invokeMethod(review, "retry"));
        QTRY_VERIFY(review->controller());
        QTRY_VERIFY(!state->isVisible());
        // The first card proves that the retry rebuilt the questions and did not merely hide the
        // error.
        QTRY_VERIFY(itemNamed(page, QStringLiteral("reviewCard_0")));
    }
};

// The `.moc` include below is needed because a class with `Q_OBJECT` is declared in a source file
// and not in a header.
BP_TEST_MAIN(TestExamReview)
#include "test_exam_review.moc"
