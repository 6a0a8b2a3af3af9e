// The smart review panel in the review of a marked exam: loaded from its real QML inside the real
// subject tab, over a real exam controller, with the routes recorded on the real router and a fake
// review queue. With BP_SCREENSHOT_DIR set (under Xvfb) the panel is saved as pictures.
#include "screenshots.h"
#include "app_root.h"
#include "described_answers.h"
#include "exam_test_fixture.h"
#include "fake_review_queue.h"
#include "qml_items.h"
#include "qml_view.h"
#include "test_registry.h"
#include "test_routes.h"

#include "content/files/file_handler.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "exam/session/exam_controller.h"
#include "exam/submission/mistake_review_queue.h"
#include "model/page_args/html_page_file.h"
#include "model/page_args/retake_exam_dto.h"
#include "model/page_args/select_practice_topic_arg.h"
#include "exam/smart_review/post_exam_review_panel_controller.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace examtest;

namespace {

// A subject of paper 50 with the questions of the descriptions ("topic|answer|seconds", see
// described_answers.h), not answered yet. The course has topics 1 to 6 ("Topic 1" ...), topic 1
// with a study note when note is given.
ExamCourse panelSubjectOf(const QStringList &descriptions, const QString &note = {})
{
    Course course(5, QStringLiteral("MTH"));
    course.course_title = QStringLiteral("Mathematics");
    // Differs from the exam content id 1 expected in the routes and queue records below, so an id
    // taken from the course would fail those comparisons.
    course.exam_content_id = 3;
    std::vector<Topic> topics;
    for (int id = 1; id <= 6; ++id) {
        Topic topic(id, 5,
                    id == 1 ? QStringLiteral("Quadratic equations and their graphs in the plane")
                            : QStringLiteral("Topic %1").arg(id));
        // The note is set before push_back, which copies the topic into the list; a later change
        // to the local topic would be lost.
        if (id == 1 && !note.isEmpty())
            topic.content = note;
        topics.push_back(topic);
    }
    course.topics = topics;
    ExamCourse::Args args;
    args.questions = describedQuestions(descriptions, 50);
    return ExamCourse(course, paper(50, 5), qint64(descriptions.size()), makeActivityMap(), args);
}

QStringList repeated(const QString &description, int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << description;
    return list;
}

// The argument of the page on top of the router's stack, when it is of type T.
template <typename T>
const T *topArgumentOf()
{
    // The static keeps the argument alive after the return, since the result points into it. The
    // next call for the same T overwrites it, so callers copy the record out. A page must be on
    // the stack.
    static QVariant argument;
    argument = Router::instance().currentItem()->property("routeArgument");
    // The type must match exactly, with no conversion; another type gives nullptr, which the
    // callers check with QVERIFY before they dereference.
    return argument.metaType() == QMetaType::fromType<T>() ? static_cast<const T *>(argument.constData()) : nullptr;
}

// A failing QVERIFY returns from this function alone: the test is marked as failed, but its caller
// goes on with the next line.
void clickPanelItem(QQuickItem *item)
{
    QVERIFY(item);
    QVERIFY(clickItem(item));
}

}

// Every test function and data row gets a new rig and application root from init, and cleanup
// releases them. The panel's exam, controller and view are made by openPanel or by the test
// itself, so item, text, texts, enabled, press and shoot may be used only after that.
class TestPostExamReviewPanel : public QObject
{
    Q_OBJECT

    // Routes whose pages are not under test here show the placeholder page.
    std::optional<TestRoutes> _standIns;

    // Declared in the order in which they depend on one another, so that destruction of the
    // members, which runs backwards, matches the order in cleanup.
    std::unique_ptr<ExamControllerRig> rig;
    std::unique_ptr<QmlView> appRoot;
    std::shared_ptr<Exam> reviewed;
    std::unique_ptr<ExamController> controller;
    std::unique_ptr<QmlView> view;

    // The review of one subject answered as described, its smart review expanded.
    QQuickItem *openPanel(const QStringList &descriptions, const QString &note = {}, QSize size = { 1280, 2600 })
    {
        reviewed = exam({ panelSubjectOf(descriptions, note) }, 60, QStringLiteral("review"));
        // The answers go into the exam's own subject, before the controller and the page exist, so
        // the page finds them when it loads. The 50 repeats the paper number used in
        // panelSubjectOf.
        answerDescribed(reviewed->exam_courses.front(), descriptions, 50);
        controller = std::make_unique<ExamController>(reviewed);
        controller->registerExamTabs();
        view = std::make_unique<QmlView>();
        view->window().resize(size);
        // QVERIFY cannot be used in a function that returns a value. Failures therefore come back
        // as nullptr, and the QVERIFY around the call stops the test.
        if (!view->load(QStringLiteral("qrc:/BrightPath/Exam/course_view/ExamCoursePage.qml"),
                        { { "controller", QVariant::fromValue(controller.get()) }, { "subjectIndex", 0 } })) {
            qWarning() << view->errors();
            return nullptr;
        }
        QQuickItem *header = item("smartReviewHeader");
        if (!header || !clickItem(header))
            return nullptr;
        // item finds visible items only, so this waits until the click on the header has really
        // shown the panel, not merely until it exists.
        if (!QTest::qWaitFor([this] { return item("postExamReviewPanel") != nullptr; }))
            return nullptr;
        // The expansion's animation: the review box grows to hold the panel.
        if (!waitSettled(item("smartReviewPanel")))
            return nullptr;
        return item("postExamReviewPanel");
    }
    // A hidden item gives nullptr just as a missing one does; text and enabled build on that.
    QQuickItem *item(const QString &name) const { return itemNamed(view->root(), name, ItemVisibility::VisibleOnly); }
    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        // The marker keeps an item that is not visible apart from one whose text is empty, and it
        // shows up in the message of a failed comparison.
        return found ? found->property("text").toString() : QStringLiteral("<hidden>");
    }
    QStringList texts(const QString &name) const
    {
        QStringList out;
        // itemsNamed returns hidden items too, so they are filtered out here. The order found is
        // kept, and no match gives an empty list.
        for (QQuickItem *found : itemsNamed(view->root(), name))
            if (found->isVisible())
                out << found->property("text").toString();
        return out;
    }
    bool enabled(const QString &name) const
    {
        // A button that is not visible counts as disabled too.
        QQuickItem *found = item(name);
        return found && found->isEnabled();
    }
    void press(const QString &name) { clickPanelItem(item(name)); }
    void shoot(const QString &name) { QVERIFY(screenshots::save(*view, name + QStringLiteral(".png"))); }

private slots:
    void initTestCase()
    {
        // Built here and not with the test object, which is why the member is optional. It then
        // stays in place for all the tests.
        _standIns.emplace(QStringList { QStringLiteral("/"), QStringLiteral("/display-html-page") });
    }
    void init()
    {
        rig = std::make_unique<ExamControllerRig>();
        // The theme is one shared object, so a mode set elsewhere would carry over into this test
        // and its pictures.
        Theme::instance().setMode(Theme::Light);
        // This view is separate from the panel's own: item and text search the panel's view, while
        // the pages opened by its buttons are read through the Router.
        appRoot = std::make_unique<QmlView>();
        QVERIFY2(loadAppRoot(*appRoot, QString()), qPrintable(appRoot->errors()));
    }
    void cleanup()
    {
        // The page was given the bare pointer of the controller, so the view has to go first.
        // Tests that opened no panel arrive here with null pointers, for which reset does nothing.
        view.reset();
        controller.reset();
        reviewed.reset();
        appRoot.reset();
        rig.reset();
    }

    void allCorrectInTime()
    {
        FakeReviewQueue queue;
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        // Three answers of 20 seconds would give a threshold of 30, raised to 45, so none of them
        // is slow and every section shows its empty text.
        QVERIFY(openPanel(repeated(QStringLiteral("1|A|20"), 3)));
        QCOMPARE(text("reviewHeroText"),
                 QStringLiteral("Good work here. Use the full review below to reinforce your confidence."));
        QCOMPARE(texts("reviewPillWrong") + texts("reviewPillUnattempted") + texts("reviewPillSlow")
                     + texts("reviewPillQueue"),
                 (QStringList { "Wrong: 0", "Unattempted: 0", "Slow: 0", "Queue: 0" }));
        QCOMPARE(text("empty_wrong"), QStringLiteral("No wrong answers in this subject."));
        QCOMPARE(text("empty_unattempted"), QStringLiteral("You attempted every question."));
        QCOMPARE(text("empty_slow"), QStringLiteral("No question crossed the slow-time threshold."));
        QCOMPARE(text("empty_topics"), QStringLiteral("No topic lost marks in this result."));
        QCOMPARE(text("empty_correctSlow"), QStringLiteral("No correct answer took unusually long."));
        QCOMPARE(text("note_slow"), QStringLiteral("Threshold: 45s"));
        // With nothing missed and no weakest topic, retry, practice and reading have no target.
        // The queue button stays enabled although the queue count is 0, and answers a press with a
        // message.
        QCOMPARE(
            (QList<bool> { enabled("retryMissedButton"), enabled("practiceTopicButton"), enabled("addToQueueButton"),
                           enabled("askTutorButton"), enabled("readMaterialButton") }),
            (QList<bool> { false, false, true, true, false }));
        shoot(QStringLiteral("panel_all_correct"));
        press(QStringLiteral("addToQueueButton"));
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toMap().value("message").toString(),
                 QStringLiteral("There are no questions to add to review"));
        // Checked after the message has arrived, when the press has been dealt with, so a count of
        // 0 shows that the empty request did not reach the queue.
        QCOMPARE(queue.calls, 0);
        press(QStringLiteral("askTutorButton"));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/study-coach"));
    }

    void longListsAreCut_data()
    {
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("visible");
        QTest::addColumn<QString>("badge");
        QStringList sixTopics;
        for (int topic = 1; topic <= 6; ++topic)
            sixTopics << QStringLiteral("%1|B|10").arg(topic) << QStringLiteral("%1|B|10").arg(topic);
        // A third wrong answer for topic 6 makes it lose 3 marks against 2 for each of the others,
        // so it must lead the list although it was added last.
        sixTopics << QStringLiteral("6|B|10");
        QTest::newRow("15 wrong: 12 chips") << repeated(QStringLiteral("-|B|10"), 15) << "wrong"
                                            << "chip_wrong" << 12 << "15";
        QTest::newRow("15 unattempted: 12 chips") << repeated(QStringLiteral("-|~|0"), 15) << "unattempted"
                                                  << "chip_unattempted" << 12 << "15";
        QTest::newRow("six topics: four rows") << sixTopics << "topics"
                                               << "topicRow" << 4 << "6";
    }
    void longListsAreCut()
    {
        QFETCH(QStringList, questions);
        QFETCH(QString, section);
        QFETCH(QString, shown);
        QFETCH(int, visible);
        QFETCH(QString, badge);
        QVERIFY(openPanel(questions));
        QList<QQuickItem *> rows;
        for (QQuickItem *row : itemsNamed(view->root(), shown))
            if (row->isVisible())
                rows << row;
        // Counts the entries that can be seen. The badge compared next holds the full number: 15
        // questions beside 12 chips, or 6 topics beside 4 rows.
        QCOMPARE(rows.size(), visible);
        QCOMPARE(text("badge_" + section), badge);
        if (section == QStringLiteral("topics")) {
            QCOMPARE(rows.first()->property("title").toString(), QStringLiteral("Topic 6"));
            QCOMPARE(rows.first()->property("lost").toString(), QStringLiteral("-3"));
            QCOMPARE(text("reviewHeroText"),
                     QStringLiteral("Topic 6 cost the most marks. Start there, then retry missed questions."));
            shoot(QStringLiteral("panel_six_topics"));
        } else {
            // The cut keeps the first twelve in question order and drops questions 13 to 15.
            QCOMPARE(texts(shown).first(), QStringLiteral("Q1"));
            QCOMPARE(texts(shown).last(), QStringLiteral("Q12"));
        }
    }

    // Without topic ids the retry takes the placeholder topic, wrong answers before unanswered ones;
    // the topic actions stay disabled.
    void retryWithoutTopics()
    {
        QVERIFY(openPanel({ "-|~|0", "-|C|30", "-|A|12", "-||0", "-|B|40" }));
        QVERIFY(!enabled("practiceTopicButton"));
        QVERIFY(!enabled("readMaterialButton"));
        press(QStringLiteral("retryMissedButton"));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/prepare-retake-exam-page"));
        QVERIFY(topArgumentOf<RetakeExamDto>());
        const RetakeExamDto dto = *topArgumentOf<RetakeExamDto>();
        QCOMPARE(dto.course.id, qint64(5));
        QCOMPARE(dto.exam_content_id, qint64(1));
        QCOMPARE(dto.topic->id, qint64(-1));
        QCOMPARE(dto.topic->course_id, qint64(5));
        QCOMPARE(dto.topic->title, QStringLiteral("Missed questions"));
        QCOMPARE(dto.title, QStringLiteral("Retry Missed Questions"));
        QCOMPARE(dto.subTitle, QStringLiteral("Focus only on questions that cost you marks."));
        QStringList sent;
        for (const QuestionAttempt &attempt : dto.questions)
            sent << QStringLiteral("%1=%2/%3s/%4")
                        .arg(attempt.question_id)
                        .arg(attempt.attempt)
                        .arg(attempt.time_spent.count())
                        .arg(attempt.is_correct);
        // Question ids count from 100. The correct, quick answer 102 is left out, and the wrong
        // 101 and 104 precede the unanswered 100 and 103. Those two go out alike, with an empty
        // answer, 0 seconds and not correct, although 100 had no activity at all.
        QCOMPARE(sent, (QStringList { "101=C/30s/0", "104=B/40s/0", "100=/0s/0", "103=/0s/0" }));
        QCOMPARE(dto.questions.front().course_session_id, qint64(50));
        // The placeholder topic with id -1 belongs to the page argument alone; the attempts
        // themselves still carry no topic.
        QVERIFY(!dto.questions.front().topic_id);
    }

    void weakestTopicActions()
    {
        // Topic 1 loses 2 marks and topic 2 loses 1, so topic 1, which also has the note, is the
        // target of both buttons.
        QVERIFY(openPanel({ "1|B|30", "1|C|20", "2|B|10", "2|A|10" },
                          QStringLiteral("<p>Roots <img src=\"roots.png\" alt=\"r\"></p>")));
        press(QStringLiteral("practiceTopicButton"));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/prepare-topic-practice-page"));
        QVERIFY(topArgumentOf<SelectPracticeTopicArg>());
        const SelectPracticeTopicArg arg = *topArgumentOf<SelectPracticeTopicArg>();
        QCOMPARE(arg.examContentId, qint64(1));
        QCOMPARE(arg.course.id, qint64(5));
        QCOMPARE(arg.topics.keys(), std::vector<qint64> { 1 });

        // The panel's view is still there after the practice route was opened, so the second
        // button can be pressed without going back.
        press(QStringLiteral("readMaterialButton"));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/display-html-page"));
        // Handed over as the note page takes it (a shared record).
        QVERIFY(topArgumentOf<std::shared_ptr<HtmlPageFile>>() && *topArgumentOf<std::shared_ptr<HtmlPageFile>>());
        // The outer dereference reaches the shared pointer inside the argument, the inner one the
        // record, which is copied so that later calls of topArgumentOf cannot change it.
        const HtmlPageFile page = **topArgumentOf<std::shared_ptr<HtmlPageFile>>();
        QCOMPARE(page.title, QStringLiteral("Quadratic equations and their graphs in the plane"));
        QCOMPARE(page.subtitle.value_or(QString()), QStringLiteral("Mathematics"));
        QCOMPARE(page.type, HtmlPageType::study_note);
        QString shown;
        // The text is compared straight after this call, so the loader has to deliver it before it
        // returns. The callback that takes a bool is ignored.
        page.loader(
            nullptr, [](bool) {}, [&shown](const QString &html) { shown = html; });
        QCOMPARE(shown, QStringLiteral("<p>Roots <img src=\"roots.png\" alt=\"r\"></p>"));
        QVERIFY(page.imageResolver);
        // The first two arguments are exam content 1 and topic 1. This shows that the page uses
        // the common path rule; the rule itself is checked in studyNoteImagePath.
        QCOMPARE(
            page.imageResolver(QStringLiteral("roots.png"), QStringLiteral("r")),
            PostExamReviewPanelController::studyNoteImagePath(1, 1, QStringLiteral("roots.png"), QStringLiteral("r")));
    }

    // The note's image: the extracted file when the exam content has it, else the built-in asset.
    void studyNoteImagePath()
    {
        QTemporaryDir dir;
        const QString previous = FileHandler::extractDir;
        FileHandler::extractDir = dir.path();
        // Asked before the file exists, so this takes the built-in asset; the same question is
        // asked again once the file is there.
        const QString built =
            PostExamReviewPanelController::studyNoteImagePath(3, 7, QStringLiteral("files/fig.png"), QString());
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("3/images"))));
        // The name is built from the topic id and the last part of the image source: topic 7 and
        // files/fig.png give topic7_fig.png, in the images folder of exam content 3.
        QFile file(dir.filePath(QStringLiteral("3/images/topic7_fig.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("png");
        file.close();
        const QString extracted =
            PostExamReviewPanelController::studyNoteImagePath(3, 7, QStringLiteral("files/fig.png"), QString());
        // This source holds no image file name, so the name has to come from the alternative text.
        const QString byAlt = PostExamReviewPanelController::studyNoteImagePath(3, 7, QStringLiteral("view?id=2"),
                                                                                QStringLiteral("fig.png"));
        // extractDir is static and outlives the test. It is restored before the comparisons,
        // because a failing QCOMPARE returns at once and would leave it set to the temporary
        // folder.
        FileHandler::extractDir = previous;
        QCOMPARE(built, QStringLiteral("assets/content/main/images/topic7_fig.png"));
        QCOMPARE(extracted, file.fileName());
        QCOMPARE(byAlt, file.fileName());
    }

    // A correct answer of 130 s at the 120 s ceiling is slow and correct-but-slow, counts in the
    // queue and is sent as missed.
    void correctButSlow()
    {
        FakeReviewQueue queue;
        QVERIFY(openPanel({ "1|A|130" }));
        // 130 * 1.5 is 195, cut to 120, and the answer's 130 seconds lie above that.
        QCOMPARE(text("note_slow"), QStringLiteral("Threshold: 120s"));
        QCOMPARE(texts("chip_slow"), QStringList { "Q1 . 130s" });
        QCOMPARE(texts("chip_correctSlow"), QStringList { "Q1 . 130s" });
        QCOMPARE(text("reviewPillQueue"), QStringLiteral("Queue: 1"));
        press(QStringLiteral("addToQueueButton"));
        QTRY_COMPARE(queue.calls, 1);
        QVERIFY(queue.addCorrectAnswers);
        QCOMPARE(queue.records.size(), std::size_t(1));
        QCOMPARE(queue.records[0].question.id, qint64(100));
        QCOMPARE(queue.records[0].examContentId, qint64(1));
        QCOMPARE(queue.records[0].attempt.attempt, QStringLiteral("A"));
        QCOMPARE(queue.records[0].attempt.topic_id, std::optional<qint64>(1));
    }

    void queueWrite_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("message");
        QTest::newRow("written") << false << "5 questions added to review queue";
        QTest::newRow("failing") << true << "Unable to add these questions to the review queue. Please try again.";
    }
    void queueWrite()
    {
        QFETCH(bool, fails);
        QFETCH(QString, message);
        FakeReviewQueue queue;
        // Set before the press, so that the write stays pending and the busy state of the button
        // can be examined.
        queue.hold = true;
        queue.fail = fails;
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        // Questions 1, 3 and 5 are wrong, 2 and 4 unanswered. Question 6 is correct in 10 seconds
        // and stays out, which leaves the 5 of the message.
        QVERIFY(openPanel({ "1|B|10", "2|~|0", "1|C|10", "3||0", "2|B|10", "2|A|10" }));
        press(QStringLiteral("addToQueueButton"));
        QTRY_COMPARE(queue.calls, 1);
        QVERIFY(!enabled("addToQueueButton"));
        QVERIFY(item("addToQueueButton")->property("isLoading").toBool());
        shoot(QStringLiteral("panel_queue_busy"));
        // The click itself must succeed on the disabled button; what counts is that it starts no
        // second write, so the number of calls stays at 1.
        press(QStringLiteral("addToQueueButton"));
        QCOMPARE(queue.calls, 1);
        queue.hold = false;
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toMap().value("message").toString(), message);
        // Holds for both rows: after a failed write the button is enabled again too, so the user
        // can try once more.
        QVERIFY(enabled("addToQueueButton"));
        QCOMPARE(queue.records.size(), std::size_t(5));
    }

    // The buttons stand two to a row from 720 px of width; below, one per row at full width.
    void actionGridWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("paired");
        QTest::newRow("719") << 719 << false;
        QTest::newRow("720") << 720 << true;
    }
    void actionGridWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, paired);
        reviewed = exam({ panelSubjectOf({ "1|B|10" }) }, 60, QStringLiteral("review"));
        controller = std::make_unique<ExamController>(reviewed);
        // The panel is loaded without the exam page around it, so the window's width is its own
        // width. Only the layout matters, which is why no answers are given.
        view = std::make_unique<QmlView>();
        view->window().resize(width, 1400); // the view's width is the window's
        QVERIFY2(view->load(QStringLiteral("qrc:/BrightPath/Exam/smart_review/PostExamReviewPanel.qml"),
                            { { "controller", QVariant::fromValue(controller.get()) }, { "subjectIndex", 0 } }),
                 qPrintable(view->errors()));
        QQuickItem *retry = item("retryMissedButton");
        QQuickItem *practice = item("practiceTopicButton");
        QVERIFY(retry && practice);
        // The buttons laid out in their grid.
        QVERIFY(waitSettled(retry) && waitSettled(practice));
        // The gap between two buttons is 8 px: at 720 both are 356 wide and the second starts at
        // 364. At 719 both are 719 wide, start at 0 and have different y positions. Dividing by
        // 2.0 keeps a half pixel.
        QCOMPARE(retry->width(), paired ? (width - 8) / 2.0 : double(width));
        QCOMPARE(practice->y() == retry->y(), paired);
        QCOMPARE(practice->x(), paired ? (width - 8) / 2.0 + 8 : 0.0);
    }

    // Pictures for looking at: the panel 700 px wide with stacked buttons.
    void narrowPicture()
    {
        // Skips before anything is loaded, which cleanup allows for.
        if (!screenshots::wanted())
            QSKIP("pictures only with BP_SCREENSHOT_DIR");
        // The answers fill every section: three wrong, one unanswered, two topics and more with
        // losses, and one correct answer of 150 seconds. The answered mean is 44, so the threshold
        // is 66 and that answer is slow.
        QVERIFY(openPanel({ "1|B|30", "1|C|20", "2|B|10", "2|A|150", "3|~|0", "-|A|10" }, QStringLiteral("<p>Note</p>"),
                          { 700, 1800 }));
        shoot(QStringLiteral("panel_700"));
    }
};

BP_TEST_MAIN(TestPostExamReviewPanel)
#include "test_post_exam_review_panel.moc"
