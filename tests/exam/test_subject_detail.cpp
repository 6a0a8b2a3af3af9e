// The subject result detail: the history chart of a subject's earlier results, the theory
// result's assessment table, and the detail page with its score card and topic table.
#include "app_root.h"
#include "exam_storage_fixture.h"
#include "exam_test_fixture.h"
#include "fake_time.h"
#include "qml_items.h"
#include "qml_view.h"
#include "question_bank.h"
#include "screenshots.h"
#include "test_registry.h"

#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "exam/subject_detail/course_result_history.h"
#include "exam/subject_detail/subject_result_detail.h"
#include "exam/subject_detail/theory_result_row.h"
#include "model/exam/exam_course_result.h"
#include "model/theory/theory_exam_result.h"
#include "model/page_args/exam_page_args.h"
#include "storage/database/exam_course_result_db.h"
#include "storage/database/exam_result_db.h"
#include "storage/users/active_user_service.h"

#include <QQuickItem>
#include <QTest>

using namespace examtest;

namespace {

// Checks the views of one subject's result: the history chart, the theory table, the score bands
// and the detail page. The helpers at the top prepare the input: storeSubject writes a row to the
// database, while theoryResult and markedExam build results in memory and argsOf packs an exam for
// the detail views. Tests store their rows first, then load the QML and wait for the history to
// stop loading before they count. Stores, clock and view are renewed for each data row, and the
// fake clock gives the stored rows their dates.
const QString chartUrl = QStringLiteral("qrc:/BrightPath/Exam/subject_detail/CourseResultHistoryChart.qml");

// A stored subject result of the course: score correct of n.
void storeSubject(qint64 courseId, qint64 score, qint64 n, const QString &reference)
{
    // No date is set here: the row is dated by the fake clock, so a caller that needs a certain
    // day moves the clock first.
    ExamCourseResult result;
    // The title is the same for all courses, so a history that matched by title instead of
    // course_id would pick up the other subject's rows.
    result.title = QStringLiteral("ENG - 2019");
    result.course_id = courseId;
    result.score = score;
    result.num_of_questions = n;
    result.attempted = n;
    result.exam_reference = QStringLiteral("exam-") + reference;
    result.reference = reference;
    // Waits for the write to finish, so rows are stored in the order of the calls and are there
    // when a chart loads.
    awaitTask(ExamCourseResultDb().create(result));
}

// The first `answered` questions get an attempt and the rest keep a default activity without one.
// With 2 answered of 4 the table shows "2/4".
TheoryExamResult theoryResult(qint64 minutes, double percent, int answered, qint64 questions)
{
    TheoryExamResult result;
    result.course_code = QStringLiteral("CHM");
    result.duration = minutes;
    result.score_percent = percent;
    result.num_of_questions = questions;
    // Activities are keyed by question id counted from 1, hence i + 1.
    for (int i = 0; i < questions; ++i) {
        QuestionActivity activity;
        if (i < answered)
            activity.attempt = QStringLiteral("An answer");
        (*result.questionActivities)[i + 1] = activity;
    }
    return result;
}

// A marked one-subject exam: n questions (topic 7, key "A"), the first `right` answered right.
std::shared_ptr<Exam> markedExam(int n, int right)
{
    auto made = exam({ subject(1, n, 100) });
    // Taken by reference, so the attempts go into the exam that calculate() marks below.
    ExamCourse &shown = made->exam_courses[0];
    // The remaining questions stay unanswered, not wrong, so attempted equals right: 2 of 3 gives
    // "3", "2", "2" on the score card.
    for (int i = 0; i < right; ++i)
        shown.questionAttemptHandler.setAttempt((*shown.questions)[std::size_t(i)], QStringLiteral("A"));
    made->calculate();
    return made;
}

// Packs the exam with its first subject, so the exam needs at least one. The exam is shared, so
// changes to its result have to be made before the view reads it.
QVariant argsOf(const std::shared_ptr<Exam> &made)
{
    return QVariant::fromValue(SubjectResultDetailArgs { made, made->exam_courses[0] });
}

}

class TestSubjectDetail : public QObject
{
    Q_OBJECT

    std::unique_ptr<ExamStores> stores;
    // Starts at 1 November 2026, 8:00, for each test. Moving it changes the date that later stored
    // rows get.
    std::unique_ptr<FakeClock> clock;
    // Owns the loaded items; the pointers returned by loadChart and itemNamed die with it.
    std::unique_ptr<QmlView> view;

    // Returns the chart's root, or null after logging the QML errors, so callers check it before
    // use. The id goes in as a double, the number type of QML, which is exact for the small ids
    // used here.
    QQuickItem *loadChart(qint64 courseId)
    {
        // Replaces any earlier view, which destroys the items of a chart loaded before.
        view = std::make_unique<QmlView>();
        if (!view->load(chartUrl,
                        { { QStringLiteral("courseId"), double(courseId) },
                          { QStringLiteral("courseCode"), QStringLiteral("ENG") },
                          { QStringLiteral("width"), 900 } })) {
            qWarning() << view->errors();
            return nullptr;
        }
        return view->root();
    }
    // Gives null when the property holds no CourseResultHistory.
    CourseResultHistory *historyOf(QQuickItem *chart)
    {
        return chart->property("history").value<CourseResultHistory *>();
    }

private slots:
    void init()
    {
        stores = std::make_unique<ExamStores>();
        // A fixed start makes the dates expected below independent of the day the test runs.
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 11, 1), QTime(8, 0)));
    }
    void cleanup()
    {
        // Taken down in the reverse order of creation, so no loaded item outlives the clock or the
        // stores.
        view.reset();
        clock.reset();
        stores.reset();
    }

    // 25 stored results of the subject: the newest 20 stand left to right, newest first, each
    // with its date; results of another subject are not counted.
    void historyKeepsTheNewestTwenty()
    {
        // Row i scores i of 40 on day 1 + i of November. Row 24 is therefore 60 % on the 25th, and
        // row 5, the twentieth from the end, is 12.5 % on the 6th.
        for (int i = 0; i < 25; ++i) {
            // Set before the write, because the row takes its date from the clock at that moment.
            clock->set(QDateTime(QDate(2026, 11, 1).addDays(i), QTime(8, 0)));
            storeSubject(4, i, 40, QStringLiteral("s%1").arg(i));
        }
        // Stored last, with the clock still at the 25th and a score of 100 %, so if it were
        // counted it would stand among the newest rows and upset the values below.
        storeSubject(5, 40, 40, QStringLiteral("other"));

        QQuickItem *chart = loadChart(4);
        QVERIFY(chart);
        CourseResultHistory *history = historyOf(chart);
        QVERIFY(history);
        // The read runs in the background, and until it ends the count says nothing about the
        // stored rows.
        QTRY_VERIFY(!history->loading());
        QCOMPARE(history->count(), 20);
        const auto percentAt = [&](int row) {
            return history->data(history->index(row), CourseResultHistory::PercentRole).toDouble();
        };
        QCOMPARE(percentAt(0), 60.0);  // 24 of 40, the newest
        QCOMPARE(percentAt(19), 12.5); // 5 of 40: the five oldest are left out
        QCOMPARE(history->dateAt(0), QStringLiteral("2026-11-25"));
        QCOMPARE(history->dateAt(19), QStringLiteral("2026-11-06"));
        // Row 20 is one past the end: the answer is an empty string, not a failure.
        QCOMPARE(history->dateAt(20), QString());
        // Row 1 holds 23 of 40, which is 57.5. The text keeps one decimal, while the accessible
        // label below rounds it to 58.
        QCOMPARE(history->data(history->index(1), CourseResultHistory::PercentTextRole).toString(),
                 QStringLiteral("57.5"));
        QVERIFY(history->accessibleLabel().startsWith(
            QStringLiteral("Previous ENG results. 60 percent, 58 percent, 55 percent")));

        QVERIFY(chart->implicitHeight() > 200);
        QCOMPARE(itemsNamed(chart, QStringLiteral("historyBarFill")).size(), 20);
        auto *title = itemNamed(chart, QStringLiteral("historyTitle"));
        QCOMPARE(title->property("text").toString(), QStringLiteral("Previous ENG Results"));
        // Bars grow from the bottom of the plot to their percentage: the newest (60 %) is the
        // left-most and stands taller than the oldest shown (12.5 %).
        auto *newest = itemNamed(chart, QStringLiteral("historyBar_0"));
        // The number in the bar's object name is the model row, so 19 is the last one shown.
        auto *oldest = itemNamed(chart, QStringLiteral("historyBar_19"));
        QVERIFY(newest->x() < oldest->x());
        // 60 % of 170 is 102 pixels. The height is awaited, as the bar need not have its full size
        // when the data arrives.
        QTRY_COMPARE(qRound(itemNamed(newest, QStringLiteral("historyBarFill"))->height()), qRound(0.6 * 170));
    }

    // No stored result of the subject, or a read that fails: the chart takes no room at all.
    void historyWithNothingToShowTakesNoRoom_data()
    {
        // Both rows expect the same outcome, so a failed read must look just like an empty
        // history.
        QTest::addColumn<bool>("failing");
        QTest::newRow("no stored result") << false;
        QTest::newRow("the read fails") << true;
    }
    void historyWithNothingToShowTakesNoRoom()
    {
        QFETCH(bool, failing);
        // The database is not empty, so a count of 0 also shows that the other subject's row is
        // filtered out.
        storeSubject(5, 10, 40, QStringLiteral("other"));
        // Done after the store and before the chart loads, so that it is the chart's read that
        // finds no active user.
        if (failing)
            ActiveUserService::instance().setLocalUserId(std::nullopt);
        QQuickItem *chart = loadChart(4);
        QVERIFY(chart);
        CourseResultHistory *history = historyOf(chart);
        // Loading has to end after a failed read too; a history that kept loading would time out
        // here.
        QTRY_VERIFY(!history->loading());
        QCOMPARE(history->count(), 0);
        // Height and visibility are both checked, since an invisible item can still report a
        // height to the layout around it.
        QCOMPARE(chart->implicitHeight(), 0.0);
        QVERIFY(!chart->isVisible());
    }

    // Deleting a saved result takes its subject rows with it: the chart no longer counts it.
    void deletedResultLeavesTheHistory()
    {
        // The two exams differ in score, 1 of 4 and 3 of 4, so the percentage at the end tells
        // which of them is left.
        auto kept = markedExam(4, 1);
        ExamResult keptResult = *kept->examResult;
        awaitTask(ExamResultDb().createExamResultAndChildren(keptResult));
        auto gone = markedExam(4, 3);
        ExamResult goneResult = *gone->examResult;
        awaitTask(ExamResultDb().createExamResultAndChildren(goneResult));
        // Deletion goes by database id, which is read back here through the reference.
        const auto newest = awaitTask(ExamResultDb().fetchByReference(goneResult.reference));
        QVERIFY(newest && newest->id);
        QVERIFY(awaitTask(ExamResultDb().deleteById(*newest->id)).isSuccess);

        QQuickItem *chart = loadChart(1);
        QVERIFY(chart);
        CourseResultHistory *history = historyOf(chart);
        QTRY_VERIFY(!history->loading());
        QCOMPARE(history->count(), 1);
        // 25 % is the kept result; 75 % would mean that the wrong rows were removed.
        QCOMPARE(history->data(history->index(0), CourseResultHistory::PercentRole).toDouble(), 25.0);
    }

    // The time text drops an empty minutes part and uses the singular for one: 90 gives "1hr
    // 30mins", 120 gives "2hrs" and 1 gives "1min". Percentages get one decimal, so 66.666 becomes
    // "66.7" and 100 becomes "100.0".
    void theoryRow_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QStringList>("expected"); // time, attempts, percent
        QTest::newRow("45 minutes") << qint64(45) << 62.5 << QStringList { "45mins", "3/5", "62.5" };
        QTest::newRow("90 minutes") << qint64(90) << 66.666 << QStringList { "1hr 30mins", "3/5", "66.7" };
        QTest::newRow("two hours") << qint64(120) << 100.0 << QStringList { "2hrs", "3/5", "100.0" };
        QTest::newRow("one minute") << qint64(1) << 0.0 << QStringList { "1min", "3/5", "0.0" };
    }
    void theoryRow()
    {
        QFETCH(qint64, minutes);
        QFETCH(double, percent);
        QFETCH(QStringList, expected);
        const auto texts = TheoryResultRow::textsOf(theoryResult(minutes, percent, 3, 5));
        // The extra parentheses keep the commas of the list from being read as separate macro
        // arguments.
        QCOMPARE((QStringList { texts.time, texts.attempts, texts.percent }), expected);
    }

    // The real table: the heading by window width, the header row and the result's row.
    void theoryTable_data()
    {
        // The two widths sit on either side of the limit: 1024 still counts as wide, 1023 does
        // not.
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("subheading");
        QTest::newRow("wide") << 1024 << "Assessment by Subject" << true;
        QTest::newRow("narrow") << 1023 << "Assessment" << false;
    }
    void theoryTable()
    {
        QFETCH(int, windowWidth);
        QFETCH(QString, heading);
        QFETCH(bool, subheading);
        view = std::make_unique<QmlView>();
        // The table is 600 wide in both cases, so the heading can differ only because of the
        // window.
        view->window().resize(windowWidth, 700);
        QVERIFY2(view->load(QStringLiteral("qrc:/BrightPath/Exam/subject_detail/TopicResultDisplayTheory.qml"),
                            { { QStringLiteral("width"), 600 },
                              { QStringLiteral("result"), QVariant::fromValue(theoryResult(90, 45.25, 2, 4)) } }),
                 qPrintable(view->errors()));
        QQuickItem *root = view->root();
        QCOMPARE(itemNamed(root, QStringLiteral("theoryAssessmentHeading"))->property("text").toString(), heading);
        auto *sub = itemNamed(root, QStringLiteral("theoryAssessmentSubheading"));
        QCOMPARE(sub->isVisible(), subheading);
        // The text is checked in the narrow case as well, where the item is hidden but still
        // exists.
        QCOMPARE(sub->property("text").toString(), QStringLiteral("Here is your strength on different CHM"));
        QStringList cells;
        // Row 0 holds the column headings and row 1 the result, read from left to right.
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                cells << itemNamed(root, QStringLiteral("assessmentCell_%1_%2").arg(row).arg(column))
                             ->property("text")
                             .toString();
        // 45.25 lies exactly halfway between two one-decimal values and is expected to round up to
        // "45.3".
        QCOMPARE(cells, (QStringList { "Time", "Attempts", "Percent (%)", "1hr 30mins", "2/4", "45.3" }));
    }

    // The assessment table shares the width it is given out to its columns, whatever width it
    // started at (a layout gives it none at first): cells side by side and never over each other,
    // each text wrapped inside its cell, every cell of a row as tall as the row.
    void tableColumnsShareTheWidth_data()
    {
        // A third of each width is 320, 160 and 50 pixels; at 50 the headings and texts have to
        // wrap.
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 960;
        QTest::newRow("half") << 480;
        QTest::newRow("narrow") << 150;
    }
    void tableColumnsShareTheWidth()
    {
        QFETCH(int, width);
        view = std::make_unique<QmlView>();
        view->window().resize(1280, 720);
        QVERIFY2(view->load(QStringLiteral("qrc:/BrightPath/Exam/subject_detail/TopicResultDisplayTheory.qml"),
                            { { QStringLiteral("width"), 0 },
                              { QStringLiteral("result"), QVariant::fromValue(theoryResult(90, 45.25, 2, 4)) } }),
                 qPrintable(view->errors()));
        QQuickItem *table = itemNamed(view->root(), QStringLiteral("theoryAssessmentTable"));
        QVERIFY(table);
        // Laid out at no width first.
        QVERIFY(waitSettled(table));
        // The width changes after the layout at zero has settled, so column widths worked out once
        // at loading and never again would fail here.
        view->root()->setWidth(width);
        QTRY_COMPARE(table->width(), qreal(width));
        const qreal columnWidth = qreal(width) / 3; // to a pixel
        for (int row = 0; row < 2; ++row) {
            // The first cell of a row is the measure for the top and height of the others in it.
            QQuickItem *first = itemNamed(table, QStringLiteral("assessmentCell_%1_0").arg(row));
            QVERIFY(first);
            for (int column = 0; column < 3; ++column) {
                QQuickItem *cell = itemNamed(table, QStringLiteral("assessmentCell_%1_%2").arg(row).arg(column));
                QVERIFY(cell);
                // A cell's own x is relative to its parent, so the position is mapped to the table
                // before it is compared.
                const QPointF at = cell->mapToItem(table, QPointF(0, 0));
                QTRY_VERIFY2(qAbs(cell->width() - columnWidth) < 2, qPrintable(QString::number(cell->width())));
                // At a width of 480, column 2 has to start at 320. The 2 pixels of slack allow for
                // rounded widths.
                QVERIFY2(qAbs(at.x() - column * columnWidth) < 2,
                         qPrintable(QStringLiteral("cell %1,%2 at %3").arg(row).arg(column).arg(at.x())));
                // Inside the table: the last border is not pushed out of it.
                QVERIFY(at.x() + cell->width() <= table->width());
                QCOMPARE(cell->y(), first->y());
                QCOMPARE(cell->height(), first->height());
                // The cell's first child is taken as its text item. value(0) yields null for a
                // cell without children, where at(0) would be out of range.
                auto *text = cell->childItems().value(0);
                QVERIFY(text);
                // contentWidth is the width the text really takes up, so a word that runs over the
                // edge is caught even when the item itself is narrow enough.
                QVERIFY2(text->property("contentWidth").toReal() <= text->width() + 0.5,
                         qPrintable(cell->property("text").toString()));
                QVERIFY(text->y() + text->height() <= cell->height() + 0.5);
            }
        }
        // One picture is enough: at 150 the wrapping is at its strongest.
        if (width < 200)
            screenshots::saveLightAndDark(*view, QStringLiteral("assessment_table_narrow"));
    }

    void bands_data()
    {
        // Below 41 is "Poor", from 41 up to but not including 71 is "Good", and from 71 on it is
        // "Excellent". The value is compared unrounded, so 40.95 does not become 41.0 first.
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("band");
        QTest::newRow("40.95") << 40.95 << "Poor";
        QTest::newRow("41.0") << 41.0 << "Good";
        QTest::newRow("70.95") << 70.95 << "Good";
        QTest::newRow("71.0") << 71.0 << "Excellent";
    }
    void bands()
    {
        QFETCH(double, percent);
        QFETCH(QString, band);
        QCOMPARE(SubjectResultDetail::bandOf(percent), band);
    }

    // The page by its route: 2 of 3 right shows the ring 66.65%, "Good", and the topic's
    // unrounded share; a topic the content no longer lists keeps its row.
    void detailPage_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("topicListed");
        QTest::addColumn<QStringList>("card"); // ring, band, total, attempted, correct
        QTest::addColumn<QStringList>("topicRow");
        QTest::newRow("2 of 3") << 3 << 2 << true << QStringList { "66.65%", "Good", "3", "2", "2" }
                                << QStringList { "Algebra", "0secs", "2/3", "66.66666666666666" };
        // The topic's name comes from the content, its counts from the result. With the topic gone
        // the name gives way to a fixed text, while 4/4 and 100.0 stay.
        QTest::newRow("all right, topic no longer listed")
            << 4 << 4 << false << QStringList { "100.0%", "Excellent", "4", "4", "4" }
            << QStringList { TopicResultTable::unknownTopicText, "0secs", "4/4", "100.0" };
        // With zero questions the percentage has to come out as 0.0 instead of a division by zero.
        // The empty topic row tells the test to expect a hidden table.
        QTest::newRow("no questions") << 0 << 0 << true << QStringList { "0.0%", "Poor", "0", "0", "0" }
                                      << QStringList {};
    }
    void detailPage()
    {
        QFETCH(int, questions);
        QFETCH(int, right);
        QFETCH(bool, topicListed);
        QFETCH(QStringList, card);
        QFETCH(QStringList, topicRow);
        // Lives on the stack of the test, which is why the view is reset by hand at the end
        // instead of being left to cleanup.
        banktest::QuestionBank<> content;
        // Topic 7 of course 1 is the one the exam's questions belong to, so the page can find its
        // name.
        if (topicListed)
            content.bank.topics[1] = { Topic(7, 1, QStringLiteral("Algebra")) };
        AppState appState;
        // Set before the app root loads, so the pages find this state from the start.
        AppState::setInstance(&appState);
        view = std::make_unique<QmlView>();
        view->window().resize(1280, 720);
        QVERIFY2(loadAppRoot(*view, QString()), qPrintable(view->errors()));
        auto made = markedExam(questions, right);
        QQuickItem *page = Router::instance().push(QStringLiteral("/subject-result-details-page"), argsOf(made));
        QVERIFY(page);
        QCOMPARE(page->property("title").toString(), QStringLiteral("English Assessment"));
        const auto text = [&](const QString &name, const char *property = "text") {
            QQuickItem *item = itemNamed(page, name);
            return item ? item->property(property).toString() : QStringLiteral("<none>");
        };
        QCOMPARE((QStringList { text("scoreRingText"), text("scoreCardBandText"), text("scoreLabel_0", "valueText"),
                                text("scoreLabel_1", "valueText"), text("scoreLabel_2", "valueText") }),
                 card);
        QCOMPARE(text("scoreCardTimeSpent"), QStringLiteral("Time spent: 0secs"));
        QQuickItem *topics = itemNamed(page, QStringLiteral("subjectTopicTable"));
        // An empty expected row stands for a table that is not shown at all.
        QCOMPARE(topics->isVisible(), !topicRow.isEmpty());
        if (!topicRow.isEmpty()) {
            // Waits for the last cell of the row, because the loop below uses each look-up without
            // a null check.
            QTRY_VERIFY(itemNamed(topics, QStringLiteral("assessmentCell_1_3")));
            QStringList cells;
            for (int column = 0; column < 4; ++column)
                cells << itemNamed(topics, QStringLiteral("assessmentCell_1_%1").arg(column))
                             ->property("text")
                             .toString();
            QCOMPARE(cells, topicRow);
            QCOMPARE(itemNamed(topics, QStringLiteral("assessmentCell_0_3"))->property("text").toString(),
                     QStringLiteral("Percent (%)"));
        }
        // Runs when pictures are wanted, and for the 2 of 3 case alone, so the other rows do not
        // overwrite the picture.
        if (screenshots::wanted() && right == 2) {
            for (int i = 0; i < 5; ++i) {
                clock->set(QDateTime(QDate(2026, 11, 1).addDays(i), QTime(8, 0)));
                // The remainder is taken before the addition, so the five scores are 1, 2, 3, 1
                // and 2 of 3 and the bars differ in height.
                storeSubject(1, 1 + i * 7 % 3, 3, QStringLiteral("shot%1").arg(i));
            }
            // The open page was loaded before these rows existed, so a new one is pushed to read
            // them.
            Router::instance().pop();
            Router::instance().push(QStringLiteral("/subject-result-details-page"), argsOf(made));
            screenshots::saveLightAndDark(*view, QStringLiteral("subject_detail"));
        }
        // The pages go before content and appState leave scope, and the instance pointer is then
        // cleared so that it does not point at a dead stack object.
        view.reset();
        AppState::setInstance(nullptr);
    }

    // Side by side from a body 760 wide, stacked below; no topic results leave the right empty.
    void detailColumns_data()
    {
        // The limit itself, 760, counts as side by side. A right of -1 is a marker for a subject
        // without topic results.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<bool>("table");
        QTest::newRow("760") << 760 << 2 << true << true;
        QTest::newRow("759") << 759 << 2 << false << true;
        QTest::newRow("760 without topic results") << 760 << -1 << true << false;
    }
    void detailColumns()
    {
        QFETCH(int, width);
        QFETCH(int, right);
        QFETCH(bool, sideBySide);
        QFETCH(bool, table);
        banktest::QuestionBank<> content;
        // The marker -1 becomes 0 right answers here, since the exam itself needs a valid count.
        auto made = markedExam(3, std::max(right, 0));
        // Cleared after the marking in markedExam and before argsOf hands the exam to the view.
        if (right < 0)
            made->examResult->examCourseResults[0].topic_results.clear();
        view = std::make_unique<QmlView>();
        view->window().resize(width, 700);
        QVERIFY2(view->load(QStringLiteral("qrc:/BrightPath/Exam/subject_detail/SubjectResultDetailBody.qml"),
                            { { QStringLiteral("argument"), argsOf(made) } }),
                 qPrintable(view->errors()));
        QQuickItem *root = view->root();
        QQuickItem *summary = itemNamed(root, QStringLiteral("subjectSummaryColumn"));
        QQuickItem *topics = itemNamed(root, QStringLiteral("subjectTopicTable"));
        QCOMPARE(topics->isVisible(), table);
        if (sideBySide) {
            // Two columns with a gap of 20: at 760 each is 370 wide and the right one starts at
            // 390. The left column keeps its half even when the table is hidden.
            QCOMPARE(summary->width(), (width - 20) / 2.0);
            QCOMPARE(topics->x(), (width - 20) / 2.0 + 20);
            QCOMPARE(topics->y(), 0.0);
        } else {
            QCOMPARE(summary->width(), double(width));
            QCOMPARE(topics->x(), 0.0);
            // Stacked, the table starts 20 below the summary's own height; it is awaited because
            // that height can still change while the summary is laid out.
            QTRY_COMPARE(topics->y(), summary->implicitHeight() + 20);
        }
    }
};

BP_TEST_MAIN(TestSubjectDetail)
#include "test_subject_detail.moc"
