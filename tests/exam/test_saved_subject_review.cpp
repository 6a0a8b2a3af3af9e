// A saved result's subject review carries the real smart review panel, analysed from the stored
// answers: the panel gets the review's exam controller and shows the subject's misses. The review
// on the exam page just after the submission names the same topics and acts on them. With
// BP_SCREENSHOT_DIR set (under Xvfb) the page is saved as pictures, light and dark.
#include "app_root.h"
#include "exam_storage_fixture.h"
#include "exam_test_fixture.h"
#include "question_bank.h"
#include "screenshots.h"
#include "exam_fixtures.h"
#include "qml_items.h"
#include "qml_view.h"
#include "test_registry.h"

#include "core/dialogs/dialog_service.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "exam/review/exam_course_preview_controller.h"
#include "exam/review/exam_preview_controller.h"
#include "exam/page/exam_page_controller.h"
#include "exam/session/exam_controller.h"
#include "model/page_args/exam_page_args.h"
#include "model/page_args/select_practice_topic_arg.h"
#include "model/content/topic.h"
#include "storage/database/exam_result_db.h"

#include <QQuickItem>
#include <QTest>

using namespace examtest;

// Runs the smart review panel in the full app, once over a result read back from the database and
// once on a live exam page. Each test fills the question bank of the stage, builds a one-subject
// exam, loads the app root into a QmlView and moves by pushing routes. Items and controllers are
// then found by object name, and state that arrives later is awaited with the QTRY macros. The
// stage has to be filled before the pages load, and it has to outlive the view. Router and
// DialogService are singletons shared by both tests, so cleanup closes leftover dialogs.
class TestSavedSubjectReview : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReviewStage> stage;
    // Owns the items that the tests hold as raw pointers, so none of those pointers may be used
    // after a reset.
    std::unique_ptr<QmlView> view;

private slots:
    void init() { stage = std::make_unique<ReviewStage>(); }
    void cleanup()
    {
        // A failed check returns from the test at once and can leave a dialog open in the
        // singleton, where the next test would find it on top.
        while (DialogService::instance().topId() >= 0)
            DialogService::instance().closeTop();
        // The pages go first, while the stage they were loaded against still exists.
        view.reset();
        stage.reset();
    }

    void panelOnTheSavedSubject()
    {
        // English: 12 questions, 7 right, 3 wrong, 2 left.
        std::vector<ExamCourse> subjects { subject(1, 12, 100) };
        // The bank gets copies of the course, paper and questions here, because the vector is
        // moved into the exam below and must not be read after that.
        stage->content.bank.courses = { subjects[0].course };
        stage->content.bank.papers[1] = { *subjects[0].course_session };
        stage->content.bank.questions[subjects[0].course_session->id] = *subjects[0].questions;
        auto made = exam(std::move(subjects));
        // Questions 0 to 6 get the key "A" and 7 to 9 get "B"; 10 and 11 are never touched, which
        // makes the 2 unattempted.
        for (int i = 0; i < 10; ++i)
            made->exam_courses[0].questionAttemptHandler.setAttempt((*made->exam_courses[0].questions)[std::size_t(i)],
                                                                    i < 7 ? QStringLiteral("A") : QStringLiteral("B"));
        made->calculate();
        ExamResult result = *made->examResult;
        awaitTask(ExamResultDb().createExamResultAndChildren(result));
        // The page is given the row as the database returns it, not the result in memory, so
        // whatever storage loses would show up in the panel.
        const ExamResult saved = *awaitTask(ExamResultDb().fetchByReference(result.reference));

        view = std::make_unique<QmlView>();
        view->window().resize(1280, 720);
        QVERIFY2(loadAppRoot(*view, QString()), qPrintable(view->errors()));
        QQuickItem *breakdown =
            Router::instance().push(QStringLiteral("/exam-preview-page"), QVariant::fromValue(saved));
        auto *preview =
            qobject_cast<ExamPreviewController *>(findDeep(breakdown, QStringLiteral("examPreviewController")));
        QVERIFY(preview);
        QTRY_VERIFY(preview->loaded());
        // The dialog appears some time after loading. Closing before it is there would leave it to
        // open later, over the subject page.
        QTRY_VERIFY(findDeep(view->window().contentItem(), QStringLiteral("showResultDialog")));
        DialogService::instance().closeTop();
        QVERIFY(preview->openSubject(0));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/exam-course-preview-page"));
        QQuickItem *page = Router::instance().currentItem();
        auto *review =
            qobject_cast<ExamCoursePreviewController *>(findDeep(page, QStringLiteral("examCoursePreviewController")));
        QVERIFY(review);
        // The controller is null until the review has been rebuilt, and the panel is compared with
        // it below.
        QTRY_VERIFY(review->controller());

        QObject *panel = nullptr;
        // The assignment runs again on each retry, so panel ends up holding the last look-up. The
        // inner parentheses mark it as intended, not a mistyped comparison.
        QTRY_VERIFY((panel = findDeep(page, QStringLiteral("postExamReviewPanel"))));
        // Compares pointers: the panel has to work on the review's own controller, not on another
        // one with equal content.
        QCOMPARE(panel->property("controller").value<ExamController *>(), review->controller());
        QCOMPARE(panel->property("subjectIndex").toInt(), 0);
        QQuickItem *hero = nullptr;
        QTRY_VERIFY((hero = itemNamed(page, QStringLiteral("reviewHeroText"), ItemVisibility::VisibleOnly)));
        QVERIFY2(!hero->property("text").toString().isEmpty(), "the panel shows its analysis");
        // The stored answers, as the saved review rebuilt them: 3 wrong, 2 left unanswered.
        QCOMPARE(itemNamed(page, QStringLiteral("reviewPillWrong"))->property("text").toString(),
                 QStringLiteral("Wrong: 3"));
        QCOMPARE(itemNamed(page, QStringLiteral("reviewPillUnattempted"))->property("text").toString(),
                 QStringLiteral("Unattempted: 2"));
        screenshots::saveLightAndDark(*view, QStringLiteral("saved_subject_review_panel"));
    }

    // The exam page's own review, just after the submission: its subject came without topics
    // (as every preparation builds it), and the panel names the topic that cost the marks and
    // practises it and opens its note.
    void panelOnTheExamPage()
    {
        // Set up before the submission, because the upload flag checked at the end depends on this
        // answer.
        stage->stores.server.on(individualPath, StandInServer::Reply::json(R"({"success":true,"message":"Uploaded"})"));
        std::vector<ExamCourse> subjects { subject(1, 4, 100) };
        // With no topics in the subject itself, the name "Vectors" can reach the panel only from
        // the bank filled below.
        QVERIFY(!subjects[0].course.topics);
        Topic vectors(7, 1, QStringLiteral("Vectors"));
        vectors.content = QStringLiteral("<p>A vector has size and direction.</p>");
        stage->content.bank.topics[1] = { vectors };
        // The page receives the same shared exam, so the test can read the upload flag from it
        // afterwards.
        auto running = exam(std::move(subjects));

        view = std::make_unique<QmlView>();
        view->window().resize(1280, 720);
        QVERIFY2(loadAppRoot(*view, QString()), qPrintable(view->errors()));
        QQuickItem *page =
            Router::instance().push(QStringLiteral("/exam-page"), QVariant::fromValue(ExamPageDto { running }));
        QVERIFY(page);
        auto *pageState = page->property("pageController").value<ExamPageController *>();
        QVERIFY(pageState && pageState->controller());
        ExamController *controller = pageState->controller();
        // selectOption takes no index and answers the current question, so the index is set first.
        // Question 0 is right and 1 to 3 are wrong, which costs three marks of four.
        for (int i = 0; i < 4; ++i) {
            controller->setQuestionIndex(0, i);
            QVERIFY(controller->selectOption(i == 0 ? QStringLiteral("A") : QStringLiteral("B")));
        }
        controller->examActions().submitNow();
        QTRY_VERIFY(findDeep(view->window().contentItem(), QStringLiteral("showResultDialog")));
        DialogService::instance().closeTop();
        // The header is clicked next, so the dialog has to be gone before the click is sent.
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());

        QQuickItem *header = nullptr;
        QTRY_VERIFY((header = itemNamed(page, QStringLiteral("smartReviewHeader"), ItemVisibility::VisibleOnly)));
        QVERIFY(waitSettled(header));
        QVERIFY(clickItem(header));
        QQuickItem *hero = nullptr;
        QTRY_VERIFY((hero = itemNamed(page, QStringLiteral("reviewHeroText"), ItemVisibility::VisibleOnly)));
        QTRY_COMPARE(hero->property("text").toString(),
                     QStringLiteral("Vectors cost the most marks. Start there, then retry missed questions."));
        QQuickItem *row = itemNamed(page, QStringLiteral("topicRow"), ItemVisibility::VisibleOnly);
        QVERIFY(row);
        QCOMPARE(row->property("title").toString(), QStringLiteral("Vectors"));
        QVERIFY(waitSettled(itemNamed(page, QStringLiteral("smartReviewPanel"))));
        screenshots::saveLightAndDark(*view, QStringLiteral("exam_page_smart_review"));

        QQuickItem *practice = itemNamed(page, QStringLiteral("practiceTopicButton"), ItemVisibility::VisibleOnly);
        QVERIFY(practice && practice->isEnabled());
        // This button is checked for being enabled; the click that follows goes to the practice
        // button.
        QQuickItem *material = itemNamed(page, QStringLiteral("readMaterialButton"), ItemVisibility::VisibleOnly);
        QVERIFY(material && material->isEnabled());
        QVERIFY(clickItem(practice));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/prepare-topic-practice-page"));
        // The type is compared before the cast below, since constData() is untyped and reading
        // another type through it would be undefined.
        const QVariant argument = Router::instance().currentItem()->property("routeArgument");
        // The record has no default value, so it is read in place.
        QCOMPARE(argument.metaType(), QMetaType::fromType<SelectPracticeTopicArg>());
        QCOMPARE(static_cast<const SelectPracticeTopicArg *>(argument.constData())->topics.keys(),
                 std::vector<qint64> { 7 });
        // The upload finishes on its own time after the submission, so the flag is awaited even
        // though the route has already changed.
        QTRY_COMPARE(running->examResult->is_uploaded, 1);
    }
};

BP_TEST_MAIN(TestSavedSubjectReview)
#include "test_saved_subject_review.moc"
