// The subject tab of the exam page loaded from its real QML over a real exam controller, driven
// by pointer and keyboard. With BP_SCREENSHOT_DIR set (under Xvfb) the tab is saved as pictures.
#include "screenshots.h"
#include "contrast_ratio.h"
#include "exam_test_fixture.h"
#include "focus_shown.h"
#include "qml_items.h"
#include "qml_view.h"
#include "text_pictures.h"
#include "test_registry.h"

#include "content/display/html_display_controller.h"
#include "content/files/file_handler.h"
#include "core/layout/focus_in_view.h"
#include "core/theme/app_theme.h"
#include "exam/questions/exam_question_state.h"
#include "exam/session/exam_controller.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace examtest;

namespace {

// Builds the question from JSON so that extra can add a field or replace one: {"option_e": ""}
// adds an empty option E, {"option_a": ""} empties option A. The right answer is B, so tests that
// click A or C count on a wrong answer.
Question richQuestion(qint64 id, qint64 paperId, const Json &extra = Json::object())
{
    Json json { { "id", id },
                { "course_session_id", paperId },
                { "question", "<p>What is " + std::to_string(id) + "?</p>" },
                { "question_no", id },
                { "option_a", "alpha" },
                { "option_b", "beta" },
                { "option_c", "gamma" },
                { "option_d", "delta" },
                { "answer", "B" },
                { "topic_id", 7 },
                { "answer_meta", "<p>Because beta.</p>" } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json[it.key()] = it.value();
    return Question::fromJson(json);
}

// A subject of n questions built by richQuestion on paper 10, whose course knows topic 7.
ExamCourse richSubject(int n, const Json &extra = Json::object(), qint64 firstId = 100)
{
    // Every question gets the same extra. Ids run on from firstId and appear in the question text,
    // so a second subject should start elsewhere, as with 900, to be told apart.
    std::vector<Question> questions;
    for (int i = 0; i < n; ++i)
        questions.push_back(richQuestion(firstId + i, 10, extra));
    ExamCourse::Args args;
    args.questions = questions;
    // The topic title holds an ampersand on purpose: the explanation test checks that it arrives
    // escaped in the rich text.
    Course course = Course::fromJson(Json {
        { "id", 1 },
        { "course_code", "ENG" },
        { "exam_content_id", 1 },
        { "topics", Json::array({ Json { { "id", 7 }, { "course_id", 1 }, { "title", "Lexis & Structure" } } }) } });
    return ExamCourse(course, paper(10, 1), n, makeActivityMap(), args);
}

QString rowState(QQuickItem *row)
{
    // Gives for example "primary/wrong/chosen", so one comparison covers all three properties of a
    // row and a failure shows them together. The row must have been found.
    return row->property("borderKind").toString() + QLatin1Char('/') + row->property("tint").toString()
        + QLatin1Char('/') + row->property("icon").toString();
}

// An exam, its controller with the exam's tabs registered, and a view to load its course page in.
struct ShownCourse
{
    // Only the tabs are registered; start is not called, so the tests move through questions
    // without a started exam.
    explicit ShownCourse(std::shared_ptr<Exam> shown)
        : running(std::move(shown))
        , controller(running)
    {
        controller.registerExamTabs();
    }

    // The order of these members matters. The controller is built from running, and destruction
    // goes backwards, so the view goes first, while the controller its page uses is still alive.
    // The tests also unpack the members by position.
    std::shared_ptr<Exam> running;
    ExamController controller;
    QmlView view;
};

// Clicks the item of the view once it has settled.
void clickInCourseView(QmlView &view, QQuickItem *item)
{
    // A failed check leaves only this helper; the failure is recorded and the calling test goes on
    // with its next line.
    QVERIFY(item);
    QCOMPARE(item->window(), &view.window());
    QVERIFY(clickItem(item));
}

}

// The tests follow one path: build subjects, open them in a ShownCourse, load the page, act
// through the controller or by clicks and keys, then read properties of items found by object
// name. The object names in the QML are therefore part of what these tests rely on.
class TestExamCourseView : public QObject
{
    Q_OBJECT
    std::unique_ptr<ExamControllerRig> rig;

    static bool load(QmlView &view, ExamController &controller, int subjectIndex = 0, QSize size = { 1280, 720 })
    {
        // The window is sized before loading, as its width decides whether the tile panel stands
        // beside the question or under it.
        view.window().resize(size);
        const bool loaded =
            view.load(QStringLiteral("qrc:/BrightPath/Exam/course_view/ExamCoursePage.qml"),
                      { { "controller", QVariant::fromValue(&controller) }, { "subjectIndex", subjectIndex } });
        // The QML errors are printed here because the callers only check the returned bool.
        if (!loaded)
            qWarning() << view.errors();
        return loaded;
    }
    static QQuickItem *item(QmlView &view, const QString &name)
    {
        // Finds visible items only, so a null result means hidden or absent. Tests use this to
        // check that something is not shown.
        return itemNamed(view.root(), name, ItemVisibility::VisibleOnly);
    }
    static QString text(QmlView &view, const QString &name)
    {
        QQuickItem *found = item(view, name);
        // The marker "<hidden>" keeps an item that is not shown apart from one that is shown with
        // empty text.
        return found ? found->property("text").toString() : QStringLiteral("<hidden>");
    }
    static void shoot(QmlView &view, const QString &name)
    {
        // Waiting first keeps a half-finished transition out of the picture.
        QVERIFY(waitSettled(view.root()));
        QVERIFY(view.grab(screenshots::path(name + QStringLiteral(".png"))));
    }
    // A subject of the sample content: its course with topics, the paper and its first questions.
    static ExamCourse sampleSubject(int courseId, int paperId, int limit)
    {
        // The folder is taken from BP_SOURCE_DIR, which must point at the source tree. Only the
        // picture test reads this content; the other tests build their own questions.
        const QString folder = qEnvironmentVariable("BP_SOURCE_DIR") + QStringLiteral("/content-src/1/questions");
        auto read = [&](const QString &name) {
            QFile file(QDir(folder).filePath(name));
            file.open(QIODevice::ReadOnly);
            return Json::parse(file.readAll().toStdString());
        };
        Json course = read(QStringLiteral("course_%1.json").arg(courseId));
        // Topics are kept in a file of their own and are put into the course's JSON before it is
        // parsed, in the same place where richSubject has them.
        course["topics"] = read(QStringLiteral("course_%1_topics.json").arg(courseId));
        // Stays empty when no entry has this paper id, and the subject is then built without a
        // paper.
        std::optional<CourseSession> session;
        for (const Json &item : read(QStringLiteral("course_%1_sessions.json").arg(courseId)))
            if (item.at("id").get<int>() == paperId)
                session = CourseSession::fromJson(item);
        // Takes questions in file order up to limit. A shorter file simply gives fewer, and the
        // count passed on below is the number really read.
        std::vector<Question> questions;
        for (const Json &item : read(QStringLiteral("course_session_%1_questions.json").arg(paperId)))
            if (int(questions.size()) < limit)
                questions.push_back(Question::fromJson(item));
        ExamCourse::Args args;
        args.questions = questions;
        return ExamCourse(Course::fromJson(course), session, qint64(questions.size()), makeActivityMap(), args);
    }

private slots:
    void init()
    {
        rig = std::make_unique<ExamControllerRig>();
        // The theme is one object shared by all tests, so each row starts from light even when the
        // one before switched it and did not switch back.
        Theme::instance().setMode(Theme::Light);
    }
    void cleanup() { rig.reset(); }

    // The position, its spoken progress value and the question's own text follow the controller;
    // each question shown is marked visited.
    void positionAndProgress()
    {
        ShownCourse opened(exam({ richSubject(40) }));
        // The names are bound in the order in which ShownCourse declares its members; a reordering
        // there would give them other meanings here.
        auto &[running, controller, view] = opened;
        QVERIFY(load(view, controller));
        QCOMPARE(text(view, "questionPosition"), QStringLiteral("Question 1 of 40"));
        controller.setQuestionIndex(0, 2);
        QCOMPARE(text(view, "questionPosition"), QStringLiteral("Question 3 of 40"));
        // Question 3 of 40 is 7.5 percent, which is spoken rounded as 8.
        QCOMPARE(item(view, "questionProgress")->property("accessibleValue").toString(), QStringLiteral("8 percent"));
        // The text is waited for, as the HTML may follow the position a little later. Ids start at
        // 100, so index 2 is question 102.
        QTRY_COMPARE(item(view, "questionHtml")->property("html").toString(), QStringLiteral("<p>What is 102?</p>"));
        QTRY_VERIFY(itemNamed(item(view, "questionHtml"), "htmlBlockText"));
        QVERIFY(itemNamed(item(view, "questionHtml"), "htmlBlockText")
                    ->property("text")
                    .toString()
                    .contains("What is 102?"));
        int visited = 0;
        for (const auto &[id, activity] : *running->exam_courses[0].questionActivities)
            visited += activity.visited ? 1 : 0;
        // Questions 100 and 102 were shown. The jump from index 0 to index 2 must not mark 101,
        // which was passed over.
        QCOMPARE(visited, 2);
        // Nothing covers these questions: no instruction or passage, and they take no room.
        QCOMPARE(item(view, "instructionHtml"), nullptr);
        QCOMPARE(item(view, "passageHtml"), nullptr);
    }

    // The question tiles' numbers read at 4.5:1 or more on their tiles, answered or not and the
    // current one, and the option letters on their badges, chosen or not, in both themes: the
    // colours the view draws, also after the learner switches the theme with the exam open.
    void tileNumbersRead_data()
    {
        QTest::addColumn<int>("openedIn");
        QTest::addColumn<int>("mode");
        QTest::newRow("light") << int(Theme::Light) << int(Theme::Light);
        QTest::newRow("dark") << int(Theme::Dark) << int(Theme::Dark);
        QTest::newRow("dark, switched to while open") << int(Theme::Light) << int(Theme::Dark);
        QTest::newRow("light, switched to while open") << int(Theme::Dark) << int(Theme::Light);
    }
    void tileNumbersRead()
    {
        QFETCH(int, openedIn);
        QFETCH(int, mode);
        // Set before the page is loaded. Where openedIn and mode differ, the later switch tests
        // colours that have to change on an open page.
        Theme::instance().setMode(Theme::Mode(openedIn));
        ShownCourse opened(exam({ richSubject(3) }));
        auto &[running, controller, view] = opened;
        QVERIFY(load(view, controller));
        ::clickInCourseView(view, item(view, "option_A")); // question 1 answered, 2 current, 3 neither
        // Reading the letters has to wait for this, since the chosen badge has colours of its own
        // that the test wants to measure.
        QTRY_VERIFY(item(view, "option_A")->property("badgeChosen").toBool());
        Theme::instance().setMode(Theme::Mode(mode));
        // Findings are collected instead of failing at the first one, so a single run names every
        // letter and tile that is hard to read.
        QStringList poor;
        for (const QString name : { "option_A", "option_B", "option_C", "option_D" }) {
            QQuickItem *option = item(view, name);
            QVERIFY(option);
            QQuickItem *letter = itemNamed(option, QStringLiteral("optionLetter"), ItemVisibility::VisibleOnly);
            QQuickItem *badge = itemNamed(option, QStringLiteral("optionBadge"));
            QVERIFY(letter && badge);
            // After the theme switch the badge may still be changing; its colour is read once it
            // has come to rest.
            QVERIFY(waitSettled(badge));
            const QString found = poorContrast(name, letter->property("color").value<QColor>(), letter->opacity(),
                                               badge->property("color").value<QColor>());
            if (!found.isEmpty())
                poor << found;
        }
        // Moving on to the second question gives the three states at once: tile 1 answered, tile 2
        // current, tile 3 neither.
        controller.setQuestionIndex(0, 1);
        QTRY_VERIFY(item(view, "questionTile_2")->property("current").toBool());
        for (const QString name : { "questionTile_1", "questionTile_2", "questionTile_3" }) {
            QQuickItem *tile = item(view, name);
            QVERIFY(tile);
            QQuickItem *number = itemNamed(tile, QStringLiteral("tileNumber"), ItemVisibility::VisibleOnly);
            // The number is measured against the tile's own background item, since that is where
            // its colour is drawn.
            auto *ground = tile->property("background").value<QQuickItem *>();
            QVERIFY(number && ground);
            const QString found = poorContrast(name, number->property("color").value<QColor>(), number->opacity(),
                                               ground->property("color").value<QColor>());
            if (!found.isEmpty())
                poor << found;
        }
        // The row's name becomes part of the file name, with spaces as underscores and commas
        // dropped: "dark, switched to while open" gives
        // question_tiles_dark_switched_to_while_open.
        if (screenshots::wanted())
            shoot(view,
                  QStringLiteral("question_tiles_")
                      + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').remove(u','));
        // Put back before the final check, because a failing check returns at once.
        Theme::instance().setMode(Theme::Light);
        QVERIFY2(poor.isEmpty(), qPrintable(poor.join("; ")));
    }

    // An option's line of text stands in the middle of its row, level with the letter badge (the
    // text's line height keeps room below the line, which once pushed the text up in the row).
    void optionTextStandsLevelWithItsBadge()
    {
        ShownCourse opened(exam({ richSubject(3) }));
        auto &[running, controller, view] = opened;
        QVERIFY(load(view, controller));
        QQuickItem *row = item(view, "option_A");
        QVERIFY(row);
        QTRY_VERIFY(itemNamed(row, "htmlBlockText"));
        QQuickItem *text = itemNamed(row, "htmlBlockText");
        QQuickItem *badge = itemNamed(row, "optionBadge");
        QVERIFY(badge);
        QVERIFY(waitSettled(view.root()));
        QRectF line;
        // Asks for the rectangle of the first character, which gives the line itself. The height
        // of the whole text item would also count the room below the line.
        QVERIFY(QMetaObject::invokeMethod(text, "positionToRectangle", Q_RETURN_ARG(QRectF, line), Q_ARG(int, 0)));
        const double textMiddle = text->mapToItem(row, QPointF(0, line.y() + line.height() / 2)).y();
        // All three middles are expressed in the row's coordinates, otherwise they could not be
        // compared.
        const double badgeMiddle = badge->mapToItem(row, QPointF(0, badge->height() / 2)).y();
        const double rowMiddle = row->height() / 2;
        // Up to 2 pixels either way are allowed. The text is held against both the badge and the
        // row, so the two cannot drift off centre together unnoticed.
        QVERIFY2(qAbs(textMiddle - badgeMiddle) <= 2, qPrintable(QString::number(textMiddle - badgeMiddle)));
        QVERIFY2(qAbs(textMiddle - rowMiddle) <= 2, qPrintable(QString::number(textMiddle - rowMiddle)));
    }

    // The texts of the neighbouring questions are made ready while one is on screen; a tab follows
    // its own subject also when another subject is selected.
    void neighboursAndOtherSubject()
    {
        // The ids from 900 occur in no other test of this class. isPrepared is asked without
        // naming a view, so text made ready by an earlier test could otherwise count here.
        ShownCourse opened(exam({ richSubject(4), richSubject(3, Json::object(), 900) }));
        auto &[running, controller, view] = opened;
        QVERIFY(load(view, controller, 1));
        QTRY_VERIFY(HtmlDisplayController::isPrepared(QStringLiteral("<p>What is 901?</p>")));
        // Question 900 is on screen, so only its neighbour 901 is made ready; 902 is two steps
        // away and has to wait until 901 is shown.
        QVERIFY(!HtmlDisplayController::isPrepared(QStringLiteral("<p>What is 902?</p>")));
        controller.setQuestionIndex(1, 1);
        // Moving within the second subject leaves the first one selected, while the page, loaded
        // for index 1, still follows its own subject.
        QCOMPARE(controller.currentSubjectIndex(), 0);
        QCOMPARE(text(view, "questionPosition"), QStringLiteral("Question 2 of 3"));
        QTRY_VERIFY(HtmlDisplayController::isPrepared(QStringLiteral("<p>What is 902?</p>")));
    }

    // What the rows, the marker, the time line and the explanation show by mode, after an answer
    // ("-" none, else the letter clicked). Rows: border/tint/icon of A then B.
    void markingByMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QString>("rowA");
        QTest::addColumn<QString>("rowB");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("explanation");
        QTest::addColumn<QString>("timeSpent");
        QTest::newRow("exam, unanswered") << "exam"
                                          << "-"
                                          << "neutral/none/none"
                                          << "neutral/none/none"
                                          << "" << false << "<hidden>";
        // In exam mode the row shows that A was chosen, but no tint, marker or explanation gives
        // away that it is wrong.
        QTest::newRow("exam, wrong answer") << "exam"
                                            << "A"
                                            << "primary/none/chosen"
                                            << "neutral/none/none"
                                            << "" << false << "<hidden>";
        QTest::newRow("study, unanswered") << "study"
                                           << "-"
                                           << "neutral/none/none"
                                           << "neutral/none/none"
                                           << "" << false << "<hidden>";
        // Study mode marks at once: the chosen A is tinted wrong, and B is tinted correct although
        // nobody chose it.
        QTest::newRow("study, wrong answer") << "study"
                                             << "A"
                                             << "primary/wrong/chosen"
                                             << "neutral/correct/none"
                                             << "incorrect" << true << "<hidden>";
        QTest::newRow("study, right answer") << "study"
                                             << "B"
                                             << "neutral/none/none"
                                             << "primary/correct/chosen"
                                             << "correct" << true << "<hidden>";
        // In review the right row stands out even without an answer, by the success border and the
        // answer icon, and the time line appears with 0 seconds.
        QTest::newRow("review, unanswered") << "review"
                                            << "-"
                                            << "neutral/none/none"
                                            << "success/correct/answer"
                                            << "unanswered" << true << "Time Spent: 0secs";
        // Expects the same as the row above, since a click in review must not become an answer.
        QTest::newRow("review taps nothing") << "review"
                                             << "A"
                                             << "neutral/none/none"
                                             << "success/correct/answer"
                                             << "unanswered" << true << "Time Spent: 0secs";
    }
    void markingByMode()
    {
        QFETCH(QString, mode);
        QFETCH(QString, click);
        QFETCH(QString, rowA);
        QFETCH(QString, rowB);
        QFETCH(QString, marker);
        QFETCH(bool, explanation);
        QFETCH(QString, timeSpent);
        ShownCourse opened(exam({ richSubject(3) }, 60, mode));
        auto &[running, controller, view] = opened;
        QVERIFY(load(view, controller));
        if (click != QLatin1String("-"))
            ::clickInCourseView(view, item(view, "option_" + click));
        QCOMPARE(rowState(item(view, "option_A")), rowA);
        QCOMPARE(rowState(item(view, "option_B")), rowB);
        // One attempt is counted for a click outside review, and none for "-" or in review. This
        // checks the exam's data, not only what the rows look like.
        QCOMPARE(controller.exam().exam_courses[0].questionAttemptHandler.attemptCount,
                 qint64(mode != "review" && click != "-" ? 1 : 0));
        QQuickItem *mark = itemNamed(item(view, "questionTile_1"), "attemptMarker", ItemVisibility::VisibleOnly);
        // A marker that is not shown counts as an empty string, which is what the rows without
        // marking expect.
        QCOMPARE(mark ? mark->property("kind").toString() : QString(), marker);
        QCOMPARE(text(view, "timeSpentDisplay"), timeSpent);
        QCOMPARE(item(view, "showExplanation") != nullptr, explanation);
        if (explanation) {
            QTRY_VERIFY(itemNamed(item(view, "explanationHtml"), "htmlBlockText"));
            // The text property of the block holds rich text, so the ampersand of the topic title
            // is looked for in its escaped form.
            const QString shown =
                itemNamed(item(view, "explanationHtml"), "htmlBlockText")->property("text").toString();
            QVERIFY2(shown.contains("Because beta.") && shown.contains("Correct Answer: B")
                         && shown.contains("Topic: Lexis &amp; Structure"),
                     qPrintable(shown));
        }
    }

    // Option E only when present and not empty; an empty option A still has its row.
    void optionRows_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("letters");
        QTest::newRow("four") << R"({})"
                              << "ABCD";
        // An E that is present but empty must look just like an E that is missing.
        QTest::newRow("empty E") << R"({"option_e": ""})"
                                 << "ABCD";
        QTest::newRow("five") << R"({"option_e": "epsilon"})"
                              << "ABCDE";
        // A to D have fixed rows, so an empty A keeps its place and the letters after it do not
        // move up.
        QTest::newRow("empty A") << R"({"option_a": ""})"
                                 << "ABCD";
    }
    void optionRows()
    {
        QFETCH(QString, extra);
        QFETCH(QString, letters);
        // The extra JSON goes into both questions of the subject; the page shows the first.
        ShownCourse opened(exam({ richSubject(2, Json::parse(extra.toStdString())) }));
        auto &[running, controller, view] = opened;
        QVERIFY(load(view, controller));
        QString shown;
        // Goes through the letters in order and collects the visible ones, so the result reads
        // like the expected string: "ABCD" or "ABCDE".
        for (const QChar letter : QStringLiteral("ABCDE"))
            if (item(view, QStringLiteral("option_") + letter))
                shown += letter;
        QCOMPARE(shown, letters);
    }

    // Tiles: a tap moves to that question; labels and the answered count follow; in review the
    // tile of a wrong answer reads incorrect.
    void tiles()
    {
        ShownCourse opened(exam({ richSubject(6) }, 60, QStringLiteral("exam")));
        auto &[running, controller, view] = opened;
        QVERIFY(load(view, controller));
        clickInCourseView(view, item(view, "questionTile_5"));
        // Tiles count from 1 and the controller from 0, so tile 5 is index 4.
        QCOMPARE(controller.getCurrentQuestionIndex(0), 4);
        QCOMPARE(text(view, "questionPosition"), QStringLiteral("Question 5 of 6"));
        // C is wrong, as the right answer is B. In exam mode the label says only that the question
        // is answered.
        clickInCourseView(view, item(view, "option_C"));
        QCOMPARE(text(view, "answeredCount"), QStringLiteral("1 of 6 answered"));
        QCOMPARE(item(view, "questionTile_5")->property("accessibleLabel").toString(),
                 QStringLiteral("Question 5, current, answered"));
        QVERIFY(item(view, "legend_Answered"));
        // The exam is marked as submitted before the mode changes to review; the same tile then
        // reads incorrect.
        controller.markSubmitted();
        controller.changeMode();
        QCOMPARE(item(view, "questionTile_5")->property("accessibleLabel").toString(),
                 QStringLiteral("Question 5, current, incorrect"));
        QCOMPARE(item(view, "questionTile_1")->property("accessibleLabel").toString(),
                 QStringLiteral("Question 1, unanswered"));
        for (const char *entry : { "legend_Current", "legend_Correct", "legend_Incorrect", "legend_Unanswered" })
            QVERIFY2(item(view, entry), entry);
        // Review replaces the Answered entry by Correct and Incorrect, so the legend names just
        // the states that tiles can have in that mode.
        QCOMPARE(item(view, "legend_Answered"), nullptr);
        // Taps on options do nothing now.
        clickInCourseView(view, item(view, "option_B"));
        // The stored answer is read from the exam, so an attempt changed behind an unchanged page
        // would be noticed as well.
        QCOMPARE(*running->exam_courses[0]
                      .questionAttemptHandler.getActivity((*running->exam_courses[0].questions)[4])
                      ->attempt,
                 QStringLiteral("C"));
    }

    // The tile panel stands to the right, 400 wide, from 900 pixels; below the question under that.
    void layoutSwitch_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("899") << 899 << false;
        QTest::newRow("900") << 900 << true;
    }
    void layoutSwitch()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        ShownCourse opened(exam({ richSubject(4) }));
        auto &[running, controller, view] = opened;
        // The two widths lie one pixel apart, right at the switch, so a limit that is off by one
        // fails one of the rows.
        QVERIFY(load(view, controller, 0, { width, 720 }));
        QQuickItem *panel = item(view, "tilePanel");
        QQuickItem *column = item(view, "questionColumn");
        if (beside) {
            QCOMPARE(panel->width(), 400.0);
            // At 900 the column takes 900 - 416 = 484, the gap ends at 500, and 400 of panel fill
            // the window exactly.
            QCOMPARE(panel->x(), column->width() + 16);
            QCOMPARE(panel->y(), 0.0);
            QCOMPARE(column->width(), width - 416.0);
        } else {
            // The width is converted because QCOMPARE wants both sides to be of the same type.
            QCOMPARE(panel->width(), double(width));
            QCOMPARE(panel->x(), 0.0);
            // Under the question the panel takes the full width, with the same gap of 16 now
            // standing above it.
            QCOMPARE(panel->y(), column->height() + 16);
        }
    }

    // The smart-review panel: only in review; the subject's review is made once, at the first
    // expansion, and kept through collapsing and expanding.
    void smartReviewPanel()
    {
        ShownCourse opened(exam({ richSubject(3), richSubject(2) }, 60, QStringLiteral("exam")));
        auto &[running, controller, view] = opened;
        // The page is loaded for the second subject, so the check of subjectIndex at the end
        // cannot pass by a default of 0.
        QVERIFY(load(view, controller, 1));
        QCOMPARE(item(view, "smartReviewPanel"), nullptr);
        controller.markSubmitted();
        controller.changeMode();
        QVERIFY(item(view, "smartReviewPanel"));
        QCOMPARE(text(view, "smartReviewSubtitle"), QStringLiteral("Show grouped review actions"));
        clickInCourseView(view, item(view, "smartReviewHeader"));
        QTRY_VERIFY(item(view, "postExamReviewPanel"));
        // The QPointer becomes null if the panel is destroyed, so the comparison after reopening
        // shows that it was kept and not made again.
        QPointer<QQuickItem> made = item(view, "postExamReviewPanel");
        clickInCourseView(view, item(view, "smartReviewHeader"));
        QCOMPARE(text(view, "smartReviewSubtitle"), QStringLiteral("Show grouped review actions"));
        // Collapsed means hidden here: the lookup skips invisible items, while the panel itself
        // has to live on.
        QCOMPARE(item(view, "postExamReviewPanel"), nullptr);
        clickInCourseView(view, item(view, "smartReviewHeader"));
        QCOMPARE(text(view, "smartReviewSubtitle"), QStringLiteral("Hide post-exam review actions"));
        QCOMPARE(item(view, "postExamReviewPanel"), made.data());
        // Counts the panels by name, which would reveal a second one built at the reopening.
        QCOMPARE(itemsNamed(view.root(), "postExamReviewPanel").size(), 1);
        QCOMPARE(made->property("subjectIndex").toInt(), 1);
        QCOMPARE(made->property("controller").value<QObject *>(), &controller);
    }

    // An exam opened in review: the header expands at the first click.
    void smartReviewOpenedInReview()
    {
        ShownCourse opened(exam({ richSubject(2) }, 60, QStringLiteral("review")));
        auto &[running, controller, view] = opened;
        QVERIFY(load(view, controller));
        // There is no change of mode in this test, so the header has to work without having seen
        // the switch to review.
        clickInCourseView(view, item(view, "smartReviewHeader"));
        QCOMPARE(text(view, "smartReviewSubtitle"), QStringLiteral("Hide post-exam review actions"));
        QCOMPARE(item(view, "smartReviewPanel")->property("expanded").toBool(), true);
    }

    // Keyboard: Tab reaches the option rows and the tiles, Space chooses a row, Enter a tile.
    void keyboard()
    {
        ShownCourse opened(exam({ richSubject(3) }));
        auto &[running, controller, view] = opened;
        QVERIFY(load(view, controller));
        // Focus is placed on the first row with the Tab reason, as if it had been reached by
        // keyboard; the steps below count from there.
        item(view, "option_A")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&view.window(), Qt::Key_Tab);
        QCOMPARE(view.window().activeFocusItem()->objectName(), QStringLiteral("option_B"));
        QTest::keyClick(&view.window(), Qt::Key_Space);
        // Checks that Space chose the focused row B and not A, where the walk began.
        QCOMPARE(*running->exam_courses[0]
                      .questionAttemptHandler.getActivity((*running->exam_courses[0].questions)[0])
                      ->attempt,
                 QStringLiteral("B"));
        QStringList reached;
        // Continues from option_B, so the list also shows that choosing a row did not move the
        // focus.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(&view.window(), Qt::Key_Tab);
            reached << view.window().activeFocusItem()->objectName();
        }
        QCOMPARE(reached.join(' '), QStringLiteral("option_C option_D questionTile_1 questionTile_2"));
        // One more Tab goes from questionTile_2 to questionTile_3, and Return opens the question
        // at index 2.
        QTest::keyClick(&view.window(), Qt::Key_Tab);
        QTest::keyClick(&view.window(), Qt::Key_Return);
        QCOMPARE(controller.getCurrentQuestionIndex(0), 2);
    }

    // The tiles by the keys alone, in both themes, beside the question and under it in a low
    // window (kept in view as the application's root keeps the focus): Tab reaches every tile on
    // the way, each showing its focus at 3:1, and Space or Return moves to the question of the
    // tile focused.
    void tilesByKeys_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("tile");
        QTest::addColumn<int>("key");
        QTest::newRow("beside, Space") << "light" << QSize(1280, 720) << 4 << int(Qt::Key_Space);
        QTest::newRow("beside, dark, Space") << "dark" << QSize(1280, 720) << 4 << int(Qt::Key_Space);
        QTest::newRow("beside, dark, Return") << "dark" << QSize(1280, 720) << 6 << int(Qt::Key_Return);
        // Widths 600 and 899 lie below the limit of 900, so the tiles come after the question in a
        // window only 520 high and have to be brought into view.
        QTest::newRow("under, dark, Return") << "dark" << QSize(600, 520) << 7 << int(Qt::Key_Return);
        QTest::newRow("under, Enter") << "light" << QSize(899, 520) << 5 << int(Qt::Key_Enter);
    }
    void tilesByKeys()
    {
        QFETCH(QString, mode);
        QFETCH(QSize, size);
        QFETCH(int, tile);
        QFETCH(int, key);
        Theme::instance().setModeName(mode);
        ShownCourse opened(exam({ richSubject(8) }));
        auto &[running, controller, view] = opened;
        // Declared after the view, so it is destroyed before the window it was given.
        FocusInView keptInView;
        keptInView.setWindow(&view.window());
        // The tab stands on the page's background in the program, not on the view's white.
        view.window().setColor(Theme::instance().background());
        QVERIFY(load(view, controller, 0, size));
        // Starts at the first option, so the walk passes the remaining options before it comes to
        // the tiles.
        item(view, "option_A")->forceActiveFocus(Qt::TabFocusReason);
        const QString wanted = QStringLiteral("questionTile_%1").arg(tile);
        const FocusWalk walk = tabShowingFocus(view.window(), { QStringLiteral("questionTile_") }, wanted, 20);
        // The walk collects what it finds wrong on the way, and its text is printed as the reason
        // for the failure.
        QVERIFY2(walk.fault().isEmpty(), qPrintable(walk.fault()));
        if (screenshots::wanted())
            shoot(view, QStringLiteral("tile_focus_%1_%2").arg(mode).arg(size.width()));
        // Focus alone must not change the question; that happens only with the key pressed below.
        QCOMPARE(controller.getCurrentQuestionIndex(0), 0);
        QTest::keyClick(&view.window(), Qt::Key(key));
        // The question moves to the tile that was focused, counted from 0: tile 7 gives index 6.
        QCOMPARE(controller.getCurrentQuestionIndex(0), tile - 1);
        QCOMPARE(text(view, "questionPosition"), QStringLiteral("Question %1 of 8").arg(tile));
    }

    // Pictures of the tab (only with BP_SCREENSHOT_DIR, under Xvfb): study after a wrong answer,
    // review with the smart-review header, wide and at 899 pixels, light and dark.
    void screenshots()
    {
        // The test has the same name as the namespace. That works because a name before :: is
        // looked up only among namespaces, types and templates, so the method is not considered.
        if (!screenshots::wanted())
            QSKIP("BP_SCREENSHOT_DIR not set");
        for (const bool dark : { false, true }) {
            Theme::instance().setMode(dark ? Theme::Dark : Theme::Light);
            const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");
            {
                // This block ends the first exam and its view before the next ones are opened.
                ShownCourse opened(exam({ sampleSubject(2, 202, 12) }, 60, QStringLiteral("study")));
                auto &[running, controller, view] = opened;
                // The question is chosen before the page is loaded, so the page has to open at the
                // second question.
                controller.setQuestionIndex(0, 1);
                view.window().setColor(Theme::instance().background());
                QVERIFY(load(view, controller));
                // The sample content decides the right answer, so the wrong option is worked out
                // from it: B if the key is A, otherwise A.
                const QString key = (*running->exam_courses[0].questions)[1].answer;
                clickInCourseView(
                    view,
                    item(view, key == QLatin1String("A") ? QStringLiteral("option_B") : QStringLiteral("option_A")));
                shoot(view, QStringLiteral("course_study_wrong") + suffix);
            }
            for (const int width : { 1280, 899 }) {
                ShownCourse opened(exam({ sampleSubject(1, 101, 40) }, 60, QStringLiteral("exam")));
                auto &[running, controller, view] = opened;
                view.window().setColor(Theme::instance().background());
                QVERIFY(load(view, controller, 0, { width, 720 }));
                // Leaves out every third question and alternates the letters on the others: B, A,
                // none, A, B, none and so on. Eight of the twelve get an answer, so the tiles show
                // a mixture of states.
                for (int q = 0; q < 12; ++q) {
                    controller.setQuestionIndex(0, q);
                    if (q % 3 != 2)
                        controller.selectOption(q % 2 ? QStringLiteral("A") : QStringLiteral("B"));
                }
                // Goes back to the fifth question, one that was answered, so that the pictures
                // show a chosen option.
                controller.setQuestionIndex(0, 4);
                // The exam picture is wanted once per theme, so the narrow pass skips it and only
                // takes the review.
                if (width == 1280)
                    shoot(view, QStringLiteral("course_exam") + suffix);
                controller.markSubmitted();
                controller.changeMode();
                shoot(view, QStringLiteral("course_review_%1").arg(width) + suffix);
                // At this width the tiles stand under the question, so the page is scrolled to the
                // top of their panel for a second picture.
                if (width == 899) {
                    auto *scroller = qobject_cast<QQuickItem *>(item(view, "examCourseScroller"));
                    scroller->setProperty("contentY", item(view, "tilePanel")->y());
                    shoot(view, QStringLiteral("course_review_899_tiles") + suffix);
                }
            }
        }
        Theme::instance().setMode(Theme::Light);
    }

    // Content images: a name from the question HTML is read from the exam content's images folder
    // under the paper's key; an inline PNG is taken from its source; a climbing name shows nothing.
    void images()
    {
        QTemporaryDir dir;
        // Kept because extractDir is static and shared: other tests must not go on reading from a
        // temporary folder that is deleted with dir.
        const QString previous = FileHandler::extractDir;
        FileHandler::extractDir = dir.path();
        QVERIFY(QDir().mkpath(dir.filePath("1/images")));
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The HTML says images/fig.png, while the file carries the key of paper 10 in front:
        // session10_fig.png in the images folder of exam content 1.
        QVERIFY(picture.save(dir.filePath("1/images/session10_fig.png")));
        // This file really exists one level above the images folder, so its absence from the page
        // comes from the name and not from a missing file.
        QVERIFY(picture.save(dir.filePath("1/secret.png")));
        // Size and colour differ from the first picture, so the checks can tell which one stands
        // where.
        QImage small(7, 5, QImage::Format_RGB32);
        small.fill(Qt::blue);
        QByteArray png;
        // Encodes the picture into memory, as the inline source needs its PNG bytes in Base64 and
        // no file.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "PNG");
        const std::string html = "<p>See <img src=\"images/fig.png\"> and <img src=\"data:image/png;base64,"
            + png.toBase64().toStdString() + "\"> but not <img src=\"../secret.png\"></p>";

        // The HTML replaces the standard question text through extra. The folder has to be set by
        // now, as the page reads its images from there.
        ShownCourse opened(exam({ richSubject(1, Json { { "question", html } }) }));
        auto &[running, controller, view] = opened;
        QVERIFY(load(view, controller));
        QTRY_VERIFY(itemNamed(item(view, "questionHtml"), "htmlBlockText"));
        auto *edit = itemNamed(item(view, "questionHtml"), "htmlBlockText");
        const QString shown = edit->property("text").toString();
        QVERIFY2(!shown.contains("secret"), qPrintable(shown));
        // The paper's red picture at its own size, then the inline blue one; nothing for the third.
        // Each keeps its room as a box until it is decoded.
        QTRY_VERIFY(textPictures(edit).size() == 2 && textPictures(edit)[0].image.size() != QSize(1, 1)
                    && textPictures(edit)[1].image.size() != QSize(1, 1));
        // Read again after the wait, so the list holds the decoded pictures and not the boxes that
        // kept their place.
        const QList<TextPicture> pictures = textPictures(edit);
        QCOMPARE(pictures.size(), 2);
        // The drawn size and the size of the decoded image are checked separately, so a picture
        // that is scaled on the page would show up.
        QCOMPARE(pictures[0].drawn, QSize(30, 20));
        QCOMPARE(pictures[0].image.size(), QSize(30, 20));
        // PNG keeps colours exactly, so the pixel can be compared without a tolerance.
        QCOMPARE(pictures[0].image.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(pictures[1].drawn, QSize(7, 5));
        QCOMPARE(pictures[1].image.size(), QSize(7, 5));
        QCOMPARE(pictures[1].image.pixelColor(0, 0), QColor(Qt::blue));
        FileHandler::extractDir = previous;
    }
};

BP_TEST_MAIN(TestExamCourseView)
#include "test_exam_course_view.moc"
