// The retake page on its real QML: how many of the missed questions to take again, the questions
// of the first that many attempts read from the installed content, the page's options applied,
// the exam opened above the page with each question's passage, and a retake whose questions are
// gone refused.

#include "screenshots.h"
#include "test_registry.h"
#include "topic_test_support.h"

#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "model/page_args/exam_page_args.h"
#include "model/page_args/retake_exam_dto.h"
#include "prepare/prepare_exam/prepare_exam_controller.h"
#include "prepare/retake/prepare_retake_exam_controller.h"
#include "qml_items.h"
#include "support/random_source.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace preparetest;

// Drives the retake page through its real QML and checks what its controller and the opened exam
// hold. Every test opens the page with a list of missed attempts, sets the choices by keys or on
// the controller, starts, and then reads the exam from the argument of the route on top. The
// installed content is a fixture bank set up before each test, so a test may change that bank as
// long as it does so before starting the exam. Starting is asynchronous: results are waited for,
// not read straight after the start.
class TestPrepareRetake : public QObject
{
    Q_OBJECT

    std::unique_ptr<TopicBankFixture> _content;
    // AppState is reached through a global instance pointer, so this object has to outlive the app
    // root that uses it.
    std::unique_ptr<AppState> _state;
    std::unique_ptr<QmlView> _root;

    // Builds a fresh course on each call. The copy in the bank and the copy handed to the page are
    // therefore separate objects, and a change to the bank's paper does not show in the page's
    // argument.
    static Course biology()
    {
        Course course(7, QStringLiteral("BIO"));
        course.exam_content_id = 1;
        course.course_title = QStringLiteral("Biology");
        course.course_sessions = std::vector<CourseSession> { paperOf(71, 7, 40, 0) };
        return course;
    }
    // Missed answers of questions 71001 + first, counting down: the newest mistake first.
    static std::vector<QuestionAttempt> attempts(int count, int first = 30)
    {
        // The default of 30 makes attempts(25) cover questions 30 down to 6 and attempts(20) cover
        // 30 down to 11. The paper holds 40 questions, so a first above 40 gives attempts whose
        // questions do not exist.
        std::vector<QuestionAttempt> list;
        for (int i = 0; i < count; ++i)
            list.emplace_back(7, 71, TopicBank::idOf(71, first - i), QStringLiteral("C"), std::chrono::seconds(12), 0);
        return list;
    }
    PrepareRetakeExamController *open(const std::vector<QuestionAttempt> &missed)
    {
        // The content id 1 matches the exam_content_id that biology() sets.
        RetakeExamDto dto(biology(), 1, missed, Topic(5, 7, QStringLiteral("Cells")));
        // A route is pushed beneath the retake page first, so the page stands on another one as
        // the tests count depth and go back.
        Router::instance().push(QStringLiteral("/games"));
        Router::instance().push(QStringLiteral("/prepare-retake-exam-page"), QVariant::fromValue(dto));
        QQuickItem *page = Router::instance().currentItem();
        return page ? page->property("controller").value<PrepareRetakeExamController *>() : nullptr;
    }
    // Waits up to half a second for a visible item with this name on the page on top, and gives
    // null when none shows. A lookup after a route change therefore searches the new page.
    QQuickItem *item(const QString &name)
    {
        QQuickItem *found = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                return (found = itemNamed(Router::instance().currentItem(), name, ItemVisibility::VisibleOnly))
                    != nullptr;
            },
            500);
        return shown ? found : nullptr;
    }
    void click(QQuickItem *target)
    {
        // A failed QVERIFY returns from this helper only. The failure is recorded, but the calling
        // test runs on to its next line.
        QVERIFY(target);
        QVERIFY(clickItem(target));
    }
    std::shared_ptr<Exam> startedExam()
    {
        // The exam page opens only after the questions are read, so the route is waited for. Null
        // means that it never opened, and callers check for that before using the exam.
        if (!QTest::qWaitFor([] { return Router::instance().currentRouteName() == QLatin1String("/exam-page"); }))
            return nullptr;
        return topArgument().value<ExamPageDto>().exam;
    }

private slots:
    void init()
    {
        // The content and the state are in place before the app root is built, because the pages
        // read both. cleanup() takes them down in the opposite order.
        _content = std::make_unique<TopicBankFixture>();
        _content->bank.courses = { biology() };
        _content->bank.objective = { { 71, 40 } };
        _state = std::make_unique<AppState>();
        AppState::setInstance(_state.get());
        _root = openAppRoot();
        QVERIFY(_root->root());
    }
    void cleanup()
    {
        _root.reset();
        // The global pointer is cleared before the object goes, so nothing can reach a destroyed
        // AppState.
        AppState::setInstance(nullptr);
        _state.reset();
        _content.reset();
        RandomSource::setInstance(nullptr);
    }

    void countsOffered_data()
    {
        QTest::addColumn<int>("attemptCount");
        QTest::addColumn<QVariantList>("counts");
        // Counts go in tens below the total, and the total comes last: 25 gives 10, 20, 25. 7 has
        // no full ten and gives only itself, and 30 is not listed twice.
        QTest::newRow("7") << 7 << QVariantList { 7 };
        QTest::newRow("25") << 25 << QVariantList { 10, 20, 25 };
        QTest::newRow("30") << 30 << QVariantList { 10, 20, 30 };
    }
    void countsOffered()
    {
        QFETCH(int, attemptCount);
        QFETCH(QVariantList, counts);
        PrepareRetakeExamController *controller = open(attempts(attemptCount));
        QVERIFY(controller);
        QCOMPARE(controller->counts(), counts);
        // The page starts with all missed questions chosen.
        QCOMPARE(controller->selectedNumOfQuestions(), attemptCount);
        QQuickItem *choice = item("retakeCount");
        QVERIFY(choice);
        QCOMPARE(choice->property("displayText").toString(), QString::number(attemptCount));
        QCOMPARE(item("subjectLine")->property("value").toString(), QStringLiteral("BIO"));
        QCOMPARE(item("topicLine")->property("value").toString(), QStringLiteral("Cells"));
        QCOMPARE(Router::instance().currentItem()->property("title").toString(), QStringLiteral("Retake Exam"));
        // Pictures are taken for one row only, and the theme is put back to light because it is
        // shared by the rows and tests that follow.
        if (attemptCount == 25 && screenshots::wanted()) {
            for (const bool dark : { false, true }) {
                Theme::instance().setMode(dark ? Theme::Dark : Theme::Light);
                QVERIFY(waitSettled(_root->root()));
                QVERIFY(_root->grab(screenshots::path(dark ? "retake_dark.png" : "retake_light.png")));
            }
            Theme::instance().setMode(Theme::Light);
        }
    }

    // 10 of 25: the questions of the first 10 attempts (71030 down to 71021 here, in paper order),
    // in study mode with shuffle on as chosen on the page; the exam opens above the page and going
    // back shows the page with its choice.
    void tenOfTwentyFive()
    {
        PrepareRetakeExamController *controller = open(attempts(25));
        QVERIFY(controller);
        QQuickItem *choice = item("retakeCount");
        choice->forceActiveFocus();
        // The choice starts at 25, the last of 10, 20, 25, so two steps up pass 20 and land on 10.
        QTest::keyClick(&_root->window(), Qt::Key_Up);
        QTest::keyClick(&_root->window(), Qt::Key_Up);
        QCOMPARE(controller->selectedNumOfQuestions(), 10);
        QQuickItem *study = item("studyModeTile");
        QVERIFY(study);
        study->forceActiveFocus();
        QTest::keyClick(&_root->window(), Qt::Key_Space);
        QCOMPARE(controller->options()->mode(), QStringLiteral("study"));
        controller->options()->setShuffle(true);
        click(item("startExamButton"));
        const std::shared_ptr<Exam> exam = startedExam();
        QVERIFY(exam);
        QCOMPARE(exam->examType, QStringLiteral("normal"));
        QCOMPARE(exam->mode, QStringLiteral("study"));
        QVERIFY(exam->shuffle);
        // Study mode runs without a timer.
        QVERIFY(!exam->examProperty.useTimer);
        const ExamCourse &subject = exam->exam_courses.front();
        QCOMPARE(subject.num_of_questions, qint64(10));
        std::vector<qint64> ids;
        for (const Question &question : *subject.questions)
            ids.push_back(question.id);
        // Shuffle is on, so the order is not fixed. Sorting both sides compares only which
        // questions were taken.
        std::sort(ids.begin(), ids.end());
        std::vector<qint64> expected;
        for (int i = 21; i <= 30; ++i)
            expected.push_back(TopicBank::idOf(71, i));
        QCOMPARE(ids, expected);
        // The last two routes show that the exam was pushed above the retake page and did not
        // replace it.
        QCOMPARE(Router::instance().routeNames().mid(Router::instance().depth() - 2),
                 (QStringList { "/prepare-retake-exam-page", "/exam-page" }));
        QVERIFY(Router::instance().pop());
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/prepare-retake-exam-page"));
        // The same controller pointer is read after going back, which works because the page
        // stayed alive beneath the exam.
        QCOMPARE(controller->selectedNumOfQuestions(), 10);
        QVERIFY(!controller->loading());
        QVERIFY(item("startExamButton")->isEnabled());
    }

    // Two quick presses of "Start Exam" open one exam above the page and read the paper once.
    void twoQuickPressesOpenOneExam()
    {
        PrepareRetakeExamController *controller = open(attempts(20));
        QVERIFY(controller);
        const int depth = Router::instance().depth();
        // One run changes loading twice, to true and back to false. A second run would add changes
        // of its own and push the count past 2.
        QSignalSpy busyChanges(controller, &PrepareRetakeExamController::loadingChanged);
        click(item("startExamButton"));
        QVERIFY(controller->loading());
        // The second press comes while the first is still loading, which is the state in which it
        // must be ignored.
        controller->start();
        QVERIFY(startedExam());
        // One start ran, and it has ended: nothing more can open.
        QCOMPARE(busyChanges.count(), 2);
        QCOMPARE(Router::instance().depth(), depth + 1);
        QCOMPARE(int(_content->bank.reads.count(QStringLiteral("questions 71"))), 1);
        QVERIFY(!controller->loading());
    }

    // The shuffled order differs from the paper order for some draw, the questions stay the same.
    void shuffleKeepsTheQuestions()
    {
        PrepareRetakeExamController *controller = open(attempts(20));
        QVERIFY(controller);
        controller->options()->setShuffle(true);
        controller->start();
        const std::shared_ptr<Exam> exam = startedExam();
        QVERIFY(exam);
        std::vector<qint64> ids;
        for (const Question &question : *exam->exam_courses.front().questions)
            ids.push_back(question.id);
        // An evenly drawn order of 20 questions is already sorted once in 20! draws, so a sorted
        // list here means that shuffle was not applied.
        QVERIFY(!std::is_sorted(ids.begin(), ids.end()));
        std::sort(ids.begin(), ids.end());
        // The attempts run from question 30 down to 11, so these are the two ends of the sorted
        // ids.
        QCOMPARE(ids.front(), TopicBank::idOf(71, 11));
        QCOMPARE(ids.back(), TopicBank::idOf(71, 30));
    }

    // The retake's subject has no paper: each question brings its own paper's passage and
    // instruction, shown above it on the exam page; a question outside them shows none.
    void passagesComeWithTheirQuestions()
    {
        // The passage is added to the bank's paper only. The course given to the page is a new
        // biology() without it, so a passage seen on the exam page must have come from the
        // installed content.
        CourseSession &paper = _content->bank.courses.front().course_sessions->front();
        paper.passages = std::vector<Passage> { Passage(
            TopicBank::idOf(71, 1), TopicBank::idOf(71, 3),
            QStringLiteral("<p>The river rose in the night and the village woke to water.</p>"), 7, 71) };
        paper.instructions = std::vector<Instruction> { Instruction(
            TopicBank::idOf(71, 1), TopicBank::idOf(71, 3),
            QStringLiteral("Read the passage and answer the questions."), 7, 71) };
        // Takes questions 5 down to 1. The passage covers 1 to 3, so 4 and 5 are the ones outside
        // it.
        PrepareRetakeExamController *controller = open(attempts(5, 5));
        QVERIFY(controller);
        controller->start();
        const std::shared_ptr<Exam> exam = startedExam();
        QVERIFY(exam);
        QVERIFY(!exam->exam_courses.front().course_session);
        QQuickItem *passage = nullptr;
        QTRY_VERIFY((passage = item("passageHtml")));
        QVERIFY(passage->property("html").toString().contains(QStringLiteral("The river rose")));
        QVERIFY(item("instructionHtml")->property("html").toString().contains(QStringLiteral("Read the passage")));
        screenshots::saveLightAndDark(*_root, QStringLiteral("retake_passage"));
        QStringList shown;
        // A null paper is passed, so a passage can come only from the question itself. The result
        // P, P, P, -, - also shows that the questions stand in paper order, not in the order of
        // the attempts.
        for (const Question &question : *exam->exam_courses.front().questions)
            shown << (question.getPassage(nullptr).isEmpty() ? QStringLiteral("-") : QStringLiteral("P"));
        QCOMPARE(shown, (QStringList { "P", "P", "P", "-", "-" }));
    }

    // Questions no longer in the content: nothing to retake is said, no exam opens.
    void goneQuestionsAreRefused()
    {
        // Questions 90, 89 and 88 lie beyond the paper's 40.
        PrepareRetakeExamController *controller = open(attempts(3, 90));
        QVERIFY(controller);
        const int depth = Router::instance().depth();
        // The spy is attached before the start so that the message cannot be missed.
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        controller->start();
        QTRY_VERIFY(!controller->loading());
        // The refusal is said where the exam would have opened.
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(Router::instance().depth(), depth);
        QCOMPARE(MessageService::instance().lastMessage().value("message").toString(),
                 QStringLiteral("BIO has no questions. Choose another paper or subject."));
    }
};

BP_TEST_MAIN(TestPrepareRetake)
#include "test_prepare_retake.moc"
