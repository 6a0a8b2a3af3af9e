// The progress report's figures: calendar-day ranges and their comparison buckets (also across a
// daylight-saving change), the texts, the highlights, and where subject and topic titles come from.
#include "report_test_fixture.h"
#include "test_registry.h"

#include "empty_reader.h"
#include "content/readers/file_reader.h"
#include "model/packages/package.h"
#include "progress/report/progress_report.h"
#include "progress/report/progress_report_page_controller.h"
#include "progress/report/progress_report_repository.h"
#include "storage/database/sql_statement.h"

#include <ctime>

using namespace reporttest;

namespace {

// The subjects and topics of one exam content, in memory.
class MemoryReader final : public EmptyReader
{
public:
    MemoryReader(qint64 examContentId, std::vector<Course> courses, std::map<qint64, std::vector<Topic>> topics)
        : EmptyReader(examContentId)
        , _courses(std::move(courses))
        , _topics(std::move(topics))
    {
    }
    // Hands out a copy, so the reader's own list stays intact and can be listed again.
    QCoro::Task<std::vector<Course>> listCourses() override { co_return std::vector<Course>(_courses); }
    // Looks the course up with find, so asking for an unknown course adds nothing to the map. A
    // course without an entry yields an empty list rather than an error, which is how a test sets
    // up a subject that has no topic titles.
    QCoro::Task<std::vector<Topic>> getTopics(qint64 courseId) override
    {
        const auto it = _topics.find(courseId);
        co_return it == _topics.end() ? std::vector<Topic> {} : it->second;
    }

private:
    std::vector<Course> _courses;
    std::map<qint64, std::vector<Topic>> _topics;
};

// Builds the course through Course::fromJson. Without a title the "course_title" key is left out
// altogether, while an empty string writes the key with an empty value.
// topicTitlesFromTheHoldingContent relies on the second form.
Course titledCourse(qint64 id, const QString &code, std::optional<QString> title = std::nullopt)
{
    Json json { { "id", id }, { "course_code", code.toStdString() } };
    if (title)
        json["course_title"] = title->toStdString();
    return Course::fromJson(json);
}

// The id is the course id that the answers are stored under, and content must be the id of the
// exam content this entry is put into.
CourseStatus courseStatus(qint64 id, qint64 content, const QString &code)
{
    CourseStatus made;
    made.id = id;
    made.exam_content_id = content;
    made.course_code = code;
    return made;
}

// The id is the same for each package made here, so a test that needs two distinct packages has to
// change one afterwards, as topicTitlesOfAnotherStoredPackage does.
std::shared_ptr<Package> reportPackage(std::vector<ExamContent> contents)
{
    auto made = std::make_shared<Package>();
    made->id = 7;
    made->name = QStringLiteral("UTME");
    made->exam_contents = std::move(contents);
    return made;
}

// Called without courses it gives an exam content that exists and can be read, but lists no
// subject.
ExamContent examContentOf(qint64 id, std::vector<CourseStatus> courses = {})
{
    ExamContent made;
    made.id = id;
    made.exam_name = QStringLiteral("Exam %1").arg(id);
    made.courses = std::move(courses);
    return made;
}

// Title sources that read nothing unless told.
struct Sources
{
    // Null unless a test sets it, which stands for having no active package.
    std::shared_ptr<Package> active;
    // Pairs of a course id written as text and the title to show, such as "1" and "Physics
    // Chosen".
    std::vector<std::pair<QString, QString>> chosen;
    std::vector<std::shared_ptr<Package>> stored;
    std::map<qint64, std::vector<Course>> courses;                 // by exam content
    std::map<qint64, std::map<qint64, std::vector<Topic>>> topics; // by exam content, then course
    // Makes the reader factory throw for each exam content, before a reader exists at all.
    bool failingReaders = false;

    // Copies the fields into locals and lets the lambdas capture those by value. The repository
    // therefore works on after this object is gone, as in Sources {}.repository(), where it is a
    // temporary. Capturing this would leave the lambdas with a dangling pointer there. Changes
    // made to the fields after this call don't reach the repository.
    ProgressReportRepository repository() const
    {
        ProgressReportRepository::TitleSources s;
        auto active = this->active;
        auto chosen = this->chosen;
        auto stored = this->stored;
        auto courses = this->courses;
        auto topics = this->topics;
        const bool failing = failingReaders;
        s.activePackage = [active] { return active; };
        // This lambda is a coroutine, and its captures live in the closure, not in the coroutine
        // frame. If a co_await is ever added before the co_return, the closure must still be alive
        // when the coroutine resumes. The same goes for allPackages below.
        s.userSubjects = [chosen](std::shared_ptr<Package>) -> QCoro::Task<std::vector<std::pair<QString, QString>>> {
            co_return chosen;
        };
        s.allPackages = [stored]() -> QCoro::Task<std::vector<std::shared_ptr<Package>>> { co_return stored; };
        // An exam content id without courses or topics still gets a working reader with empty
        // lists, so only failingReaders produces an error. The reader owns copies of its data and
        // shares nothing with the factory.
        s.makeReader = [courses, topics, failing](qint64 id) -> std::unique_ptr<FileReader> {
            if (failing)
                throw AppError(QStringLiteral("unreadable content"));
            const auto c = courses.find(id);
            const auto t = topics.find(id);
            return std::make_unique<MemoryReader>(id, c == courses.end() ? std::vector<Course> {} : c->second,
                                                  t == topics.end() ? std::map<qint64, std::vector<Topic>> {}
                                                                    : t->second);
        };
        return ProgressReportRepository(s);
    }
};

// Turns each bucket into one text such as "Week 1 2025-03-03..2025-03-09", so a single comparison
// checks label, both days, order and number of buckets, and a failure prints them readably.
QStringList bucketTexts(const std::vector<ProgressReportPeriod> &buckets)
{
    QStringList texts;
    for (const ProgressReportPeriod &bucket : buckets)
        texts << QStringLiteral("%1 %2..%3")
                     .arg(bucket.label, bucket.firstDay.toString(Qt::ISODate), bucket.lastDay.toString(Qt::ISODate));
    return texts;
}

}

// Apart from the bucket and text checks, each test builds its own ReportFixture, stores answers
// and results in it and then asks for a report, either directly from the repository or through the
// page controller. The functions ending in _data supply the rows for the test of the same name.
class TestProgressReport : public QObject
{
    Q_OBJECT

    ProgressReport generate(const QDateTime &start, const QDateTime &end, const Sources &sources = {})
    {
        // Held in a local variable so that it outlives the task, which is awaited before this
        // function returns.
        const ProgressReportRepository repository = sources.repository();
        return awaitTask(repository.generate(start, end));
    }

private slots:
    // Qt Test runs this before the test functions and skips them all if it fails, so no date is
    // checked in the wrong zone.
    void initTestCase()
    {
        // A zone with daylight saving: 30 March 2025 has 23 hours.
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library read the changed TZ variable, so it has to come after qputenv.
        tzset();
        // One hour ahead of UTC in January and two in July shows that the zone and its summer time
        // are really in effect. With a zone of constant offset the clock-change tests would pass
        // without testing anything.
        QVERIFY2(at(2025, 1, 15).offsetFromUtc() == 3600 && at(2025, 7, 15).offsetFromUtc() == 7200,
                 "the Europe/Berlin zone is not available");
    }

    // Both days count as part of the range. Ranges of up to 56 days are split into weeks counted
    // from the first day, not from a fixed weekday, and longer ones into calendar months.
    void buckets_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("7 days: one week")
            << QDate(2025, 3, 3) << QDate(2025, 3, 9) << QStringList { "Week 1 2025-03-03..2025-03-09" };
        // The last week is cut at the end of the range: 8 to 10 March is a bucket of 3 days.
        QTest::newRow("10 days: a week and 3 days")
            << QDate(2025, 3, 1) << QDate(2025, 3, 10)
            << QStringList { "Week 1 2025-03-01..2025-03-07", "Week 2 2025-03-08..2025-03-10" };
        QTest::newRow("one day") << QDate(2025, 3, 10) << QDate(2025, 3, 10)
                                 << QStringList { "Week 1 2025-03-10..2025-03-10" };
        // Builds the eight expected weeks from 1 January: w = 0 gives 1 to 7 January and w = 7
        // gives 19 to 25 February. The first arg call fills %1, the second one the two markers
        // that are left.
        QStringList eight;
        for (int w = 0; w < 8; ++w)
            eight << QStringLiteral("Week %1 %2..%3")
                         .arg(w + 1)
                         .arg(QDate(2025, 1, 1).addDays(7 * w).toString(Qt::ISODate),
                              QDate(2025, 1, 1).addDays(7 * w + 6).toString(Qt::ISODate));
        // 31 days of January and 25 of February make 56, the longest range still shown in weeks.
        // The next row is one day longer and switches to months.
        QTest::newRow("56 days: eight weeks") << QDate(2025, 1, 1) << QDate(2025, 2, 25) << eight;
        QTest::newRow("57 days: months") << QDate(2025, 1, 1) << QDate(2025, 2, 26)
                                         << QStringList { "Jan 2025 2025-01-01..2025-01-31",
                                                          "Feb 2025 2025-02-01..2025-02-26" };
        // The first and last month are cut to the range, so the buckets never show days that were
        // not asked for.
        QTest::newRow("15 March to 20 May: three months, inside the period")
            << QDate(2025, 3, 15) << QDate(2025, 5, 20)
            << QStringList { "Mar 2025 2025-03-15..2025-03-31", "Apr 2025 2025-04-01..2025-04-30",
                             "May 2025 2025-05-01..2025-05-20" };
        // The range touches 18 months, but the buckets stop after twelve. The last one therefore
        // ends on 31 December 2024, well before the last day asked for. February 2024 also covers
        // the leap day.
        QTest::newRow("over a year: the first twelve months")
            << QDate(2024, 1, 10) << QDate(2025, 6, 1)
            << QStringList { "Jan 2024 2024-01-10..2024-01-31", "Feb 2024 2024-02-01..2024-02-29",
                             "Mar 2024 2024-03-01..2024-03-31", "Apr 2024 2024-04-01..2024-04-30",
                             "May 2024 2024-05-01..2024-05-31", "Jun 2024 2024-06-01..2024-06-30",
                             "Jul 2024 2024-07-01..2024-07-31", "Aug 2024 2024-08-01..2024-08-31",
                             "Sep 2024 2024-09-01..2024-09-30", "Oct 2024 2024-10-01..2024-10-31",
                             "Nov 2024 2024-11-01..2024-11-30", "Dec 2024 2024-12-01..2024-12-31" };
    }
    void buckets()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QStringList, expected);
        // comparisonBuckets is static and works on the two dates alone, so this test needs no
        // fixture and no stored rows.
        QCOMPARE(bucketTexts(ProgressReportRepository::comparisonBuckets(first, last)), expected);
    }

    // The page's first step on 10 March reports 3 to 10 March: the same calendar day a week back,
    // also in the week after a clock change (30 March has 23 hours, 26 October 25).
    void openedWithoutArgumentCoversTheLastEightDays_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QString>("label");
        QTest::newRow("10 March") << at(2025, 3, 10, 15, 45) << QDate(2025, 3, 3) << "Mar 3, 2025 - Mar 10, 2025";
        // From 00:30 on 30 March to 00:30 on 6 April only 167 hours pass. Going back a fixed 168
        // hours would land at 23:30 on 29 March and start the report a day early.
        QTest::newRow("just after midnight, a week after the spring change")
            << at(2025, 4, 6, 0, 30) << QDate(2025, 3, 30) << "Mar 30, 2025 - Apr 6, 2025";
        // From 23:30 on 25 October to 23:30 on 1 November 169 hours pass. Going back a fixed 168
        // hours would land at 00:30 on 26 October and lose the first day.
        QTest::newRow("late, a week after the autumn change")
            << at(2025, 11, 1, 23, 30) << QDate(2025, 10, 25) << "Oct 25, 2025 - Nov 1, 2025";
    }
    void openedWithoutArgumentCoversTheLastEightDays()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDate, first);
        QFETCH(QString, label);
        ReportFixture fixture;
        // The clock is set before the controller exists, so the controller sees this time whether
        // it reads it on construction or in start().
        fixture.clock.set(now);
        ProgressReportPageController controller;
        controller.start();
        // The report loads asynchronously; this macro keeps the event loop running until loading
        // ends or its time limit passes. The report pointer is checked next, before it is used.
        QTRY_VERIFY(!controller.loading());
        QVERIFY(controller.report());
        QCOMPARE(controller.report()->start(), first.startOfDay());
        // The end is the last second of today and not the current time, so the range consists of
        // whole days.
        QCOMPARE(controller.report()->end(), QDateTime(now.date(), QTime(23, 59, 59)));
        // Eight and not seven, because the same day a week back and today both count.
        QCOMPARE(controller.report()->dayCount(), qint64(8));
        QCOMPARE(controller.report()->dateLabel(), label);
    }

    // Only the end day picked, the default start's own day: a report of that one day.
    void endDayOnTheDefaultStartDayIsOneDay()
    {
        ReportFixture fixture;
        // The fixture call takes the time, course, topic, number of correct answers and total.
        // This row lies on the one reported day, while the next lies on the following morning and
        // must stay out, so the report counts 2 questions and not 4.
        fixture.answers(at(2025, 3, 3, 18), 1, std::nullopt, 1, 2);
        fixture.answers(at(2025, 3, 4, 8), 1, std::nullopt, 2, 2);
        fixture.clock.set(at(2025, 3, 10, 15, 45));
        ProgressReportPageController controller;
        controller.start();
        // Waits for the first report, so that the checks below can only see the one generated for
        // the changed end day.
        QTRY_VERIFY(!controller.loading());
        // The start day is left alone and still is 3 March, a week before the clock's 10 March.
        controller.setEndDay(QDate(2025, 3, 3));
        controller.generate();
        // Read directly after generate(), so a range refused at once would show up here, before
        // the wait.
        QCOMPARE(controller.errorText(), QString());
        QTRY_VERIFY(!controller.loading());
        QCOMPARE(shownPart(&controller), QStringLiteral("report"));
        QCOMPARE(controller.report()->dayCount(), qint64(1));
        QCOMPARE(controller.report()->questionsAnswered, qint64(2));
        QCOMPARE(controller.dateLabel(), QStringLiteral("Mar 3, 2025 - Mar 3, 2025"));
    }

    // The arguments run from 7 March back to 4 March, yet the report covers 4 to 7 March. The
    // period before it has the same four days, 28 February to 3 March, which takes in the row of 1
    // March: 1 of 2 correct gives 50 now and 2 of 2 gives 100 before.
    void endBeforeStartIsSwapped()
    {
        ReportFixture fixture;
        fixture.answers(at(2025, 3, 4, 8), 1, std::nullopt, 1, 2);
        fixture.answers(at(2025, 3, 1, 8), 1, std::nullopt, 2, 2); // the previous period
        const ProgressReport report = generate(at(2025, 3, 7, 18), at(2025, 3, 4, 6));
        QCOMPARE(report.firstDay, QDate(2025, 3, 4));
        QCOMPARE(report.lastDay, QDate(2025, 3, 7));
        QCOMPARE(report.questionsAnswered, qint64(2));
        QCOMPARE(report.accuracy, 50.0);
        QCOMPARE(report.previousAccuracy, 100.0);
    }

    // 24 March to 6 April 2025 holds the 23-hour 30 March: the previous period is still 10 to 23
    // March from midnight, and a row just after midnight falls on its own day's bucket.
    void daylightSavingShiftsNothing()
    {
        ReportFixture fixture;
        // The reported fortnight has only 335 hours because of the clock change. A previous period
        // of as many hours would begin at 01:00 on 10 March and miss this row.
        fixture.answer(at(2025, 3, 10, 0, 30), 1, std::nullopt, true);  // first hour of the previous period
        // Answered wrongly on purpose: if it were counted, the previous accuracy would be 50
        // instead of 100.
        fixture.answer(at(2025, 3, 9, 23, 30), 1, std::nullopt, false); // before it
        fixture.answer(at(2025, 3, 30, 23, 59), 1, std::nullopt, true); // last minute of Week 1
        fixture.answer(at(2025, 3, 31, 0, 0), 1, std::nullopt, false);  // first of Week 2
        // The last second of the period still counts, although the end passed to generate is 10:00
        // that day.
        fixture.answer(at(2025, 4, 6, 23, 59, 59), 1, std::nullopt, false);
        // Ten minutes after midnight, so the 80 must show up in Week 2, while Week 1, without a
        // result, reports a readiness of 0.
        fixture.result(at(2025, 3, 31, 0, 10), 80);
        const ProgressReport report = generate(at(2025, 3, 24, 10), at(2025, 4, 6, 10));
        QCOMPARE(report.dayCount(), qint64(14));
        QCOMPARE(report.questionsAnswered, qint64(3));
        QCOMPARE(report.previousAccuracy, 100.0);
        QCOMPARE(bucketTexts(report.comparisonPeriods),
                 (QStringList { "Week 1 2025-03-24..2025-03-30", "Week 2 2025-03-31..2025-04-06" }));
        QCOMPARE(report.comparisonPeriods[0].questions, qint64(1));
        QCOMPARE(report.comparisonPeriods[0].accuracy, 100.0);
        QCOMPARE(report.comparisonPeriods[1].questions, qint64(2));
        QCOMPARE(report.comparisonPeriods[1].readiness, 80.0);
        QCOMPARE(report.comparisonPeriods[0].readiness, 0.0);
    }

    // The texts are already produced while the rows are built, so one test function can compare
    // the output of several ReportText functions.
    void texts_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0 s") << ReportText::studyTime(0) << "0 min";
        // Minutes are rounded to the nearest one: 89 / 60 is 1.48 and gives 1, while the 1.5 of
        // the next row gives 2.
        QTest::newRow("89 s") << ReportText::studyTime(89) << "1 min";
        QTest::newRow("90 s rounds up") << ReportText::studyTime(90) << "2 min";
        // 59.98 minutes round to 60 and only then are split into hours, which gives "1h" and not
        // "60 min". Zero minutes after the hour are left out.
        QTest::newRow("3599 s") << ReportText::studyTime(3599) << "1h";
        QTest::newRow("5400 s") << ReportText::studyTime(5400) << "1h 30m";
        QTest::newRow("7500 s") << ReportText::studyTime(7500) << "2h 5m";
        QTest::newRow("2 of 3") << ReportText::percent(2.0 / 3.0 * 100.0) << "66.7%";
        QTest::newRow("all") << ReportText::percent(100) << "100.0%";
        QTest::newRow("no change") << ReportText::movement(0) << "+0.0 pts";
        QTest::newRow("a fall") << ReportText::movement(-3.5) << "-3.5 pts";
        // The difference is not exactly 4 in floating point; showing one decimal hides that.
        QTest::newRow("a rise") << ReportText::movement(66.7 - 62.7) << "+4.0 pts";
        // A change that rounds to zero must not keep its minus sign, or the page would show "-0.0
        // pts".
        QTest::newRow("a tiny fall") << ReportText::movement(-0.01) << "+0.0 pts";
        // The change is the first argument and the value the second, the reverse of their order in
        // the text.
        QTest::newRow("value and change") << ReportText::valueWithMovement(-3.5, 40) << "40.0% (-3.5 pts)";
        // This row shows accuracy as a whole percentage, so 66.7 becomes 67.
        QTest::newRow("comparison row") << ReportText::comparisonLine(42, 66.7) << "42 qns  67% accuracy";
    }
    void texts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void highlights_data()
    {
        // Answers as "day offset (0: this period, -1: the previous one)/course/topic/correct/total".
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("strongest");
        QTest::addColumn<QString>("weakest");
        QTest::addColumn<QString>("improvement");
        QTest::addColumn<QStringList>("focus");
        QTest::newRow("the empty period") << QStringList {} << "No subject activity yet"
                                          << "No subject activity yet"
                                          << "Keep practicing to unlock improvement trends"
                                          << QStringList { "Attempt more topic practice to get focus recommendations" };
        QTest::newRow("one subject is strongest and weakest")
            << QStringList { "0/1/-/2/3" } << "Physics (66.7%)"
            << "Physics (66.7%)"
            << "Keep practicing to unlock improvement trends"
            << QStringList { "Attempt more topic practice to get focus recommendations" };
        // Chemistry (1 of 2) ties with Physics (2 of 4) for weakest, and Biology ties with course
        // 4 for strongest. Chemistry is stored before Physics despite its higher id, so it is the
        // order of the answers that decides and not the id.
        QTest::newRow("ties keep the first subject")
            << QStringList { "0/2/-/1/2", "0/1/-/2/4", "0/3/-/3/3", "0/4/-/2/2" } << "Biology (100.0%)"
            << "Chemistry (50.0%)"
            << "Keep practicing to unlock improvement trends"
            << QStringList { "Attempt more topic practice to get focus recommendations" };
        // Physics falls from 75% to 50% and Chemistry rises from 25% to 50%, so only Chemistry can
        // be named, with +25.0%.
        QTest::newRow("improvement only above 0")
            << QStringList { "-1/1/-/3/4", "-1/2/-/1/4", "0/1/-/1/2", "0/2/-/1/2" } << "Physics (50.0%)"
            << "Physics (50.0%)"
            << "Chemistry (+25.0%)" << QStringList { "Attempt more topic practice to get focus recommendations" };
        // Without earlier answers Chemistry has nothing to be compared with. Treating that as 0%
        // would wrongly report a rise of 100 points.
        QTest::newRow("a subject new this period has no improvement")
            << QStringList { "-1/1/-/3/4", "0/1/-/1/4", "0/2/-/4/4" } << "Chemistry (100.0%)"
            << "Physics (25.0%)"
            << "Keep practicing to unlock improvement trends"
            << QStringList { "Attempt more topic practice to get focus recommendations" };
        // At 0%, Chemistry's topic with 3 answers comes before the Physics topic with 1. The
        // topics at 75% and 100% fall off the end after five. The two Physics topics at 50% have
        // the same text, so their order can't be seen here. Subject totals are 6 of 13 for Physics
        // and 3 of 7 for Chemistry.
        QTest::newRow("focus: lowest first, then most answered, at most five")
            << QStringList { "0/1/11/1/2", "0/1/12/0/1", "0/1/13/2/2", "0/1/14/1/4",
                             "0/1/15/2/4", "0/2/21/0/3", "0/2/22/3/4" }
            << "Physics (46.2%)"
            << "Chemistry (42.9%)"
            << "Keep practicing to unlock improvement trends"
            << QStringList { "Chemistry topic (0.0%)", "Physics topic (0.0%)", "Physics topic (25.0%)",
                             "Physics topic (50.0%)", "Physics topic (50.0%)" };
    }
    void highlights()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, strongest);
        QFETCH(QString, weakest);
        QFETCH(QString, improvement);
        QFETCH(QStringList, focus);
        ReportFixture fixture;
        for (const QString &entry : answers) {
            const QStringList f = entry.split(QLatin1Char('/'));
            // The report covers 3 to 9 March, so the previous period is 24 February to 2 March. 5
            // March falls in the first and 27 February in the second.
            const QDateTime when = f[0] == QLatin1String("0") ? at(2025, 3, 5, 9) : at(2025, 2, 27, 9);
            // A "-" stores the answers without a topic, so they count for the subject but can't
            // appear in the focus list.
            const std::optional<qint64> topic =
                f[2] == QLatin1String("-") ? std::nullopt : std::optional<qint64>(f[2].toLongLong());
            fixture.answers(when, f[1].toLongLong(), topic, f[3].toInt(), f[4].toInt());
        }
        Sources sources;
        // Course 4, used in the ties row, is deliberately not listed here and so has no title.
        sources.active = reportPackage({ examContentOf(
            1, { courseStatus(1, 1, "Physics"), courseStatus(2, 1, "Chemistry"), courseStatus(3, 1, "Biology") }) });
        const ProgressReport report = generate(at(2025, 3, 3), at(2025, 3, 9), sources);
        QCOMPARE(report.strongestSubject, strongest);
        QCOMPARE(report.weakestSubject, weakest);
        QCOMPARE(report.biggestImprovement, improvement);
        QCOMPARE(report.topicsToFocus, focus);
        if (answers.isEmpty()) {
            QCOMPARE(report.questionsAnswered, qint64(0));
            QCOMPARE(report.studySeconds, qint64(0));
            QCOMPARE(report.accuracy, 0.0);
            QCOMPARE(report.readiness, 0.0);
            QVERIFY(report.isEmpty());
            // The buckets follow from the dates and not from the answers, so an empty week still
            // has its one bucket, with zero questions.
            QCOMPARE(report.comparisonPeriods.size(), size_t(1));
            QCOMPARE(report.comparisonPeriods[0].questions, qint64(0));
        }
    }

    // Each of the five title sources supplies course 1's title once; course 2 keeps its title
    // from the content reader and course 3 has none anywhere.
    void courseTitles_data()
    {
        // The rank of the source expected to supply the title, where 1 is asked first. The sources
        // ranked above it are left without course 1.
        QTest::addColumn<int>("winner");
        QTest::addColumn<QString>("title");
        QTest::newRow("chosen subjects") << 1 << "Physics Chosen";
        QTest::newRow("active package") << 2 << "PHY";
        QTest::newRow("stored packages") << 3 << "PHY stored";
        QTest::newRow("content reader") << 4 << "Physics Title";
        QTest::newRow("newest subject result") << 5 << "Physics - 2019";
    }
    void courseTitles()
    {
        QFETCH(int, winner);
        QFETCH(QString, title);
        ReportFixture fixture;
        // Course 1 has 1 of 1 correct and is the strongest, course 3 has 0 of 1 and is the
        // weakest. That way both titles can be read from the highlights.
        fixture.answers(at(2025, 3, 5), 1, 101, 1, 1);
        fixture.answers(at(2025, 3, 5, 13), 3, 301, 0, 1);
        // Stored for each row, as the last resort. The outer blanks must go, and the run of space
        // and tab must become a single space.
        fixture.subjectResult(1, QStringLiteral("  Physics \t- 2019 "));
        // A title of nothing but blanks counts as no title, so course 3 ends up as "Unknown
        // subject".
        fixture.subjectResult(3, QStringLiteral("   "));
        Sources sources;
        // Every source below the winner knows course 1 (with blanks to clean); those above do not.
        if (winner <= 1)
            sources.chosen = { { QStringLiteral("x1"), QStringLiteral("ignored") },
                               { QStringLiteral("1"), QStringLiteral(" Physics\n  Chosen ") } };
        // Exam content 1 stays in the active package even when it lists no course, because its
        // reader supplies the title in the fourth row and the topic title in all of them.
        sources.active = reportPackage({ examContentOf(
            1, winner <= 2 ? std::vector<CourseStatus> { courseStatus(1, 1, "PHY") } : std::vector<CourseStatus> {}) });
        // The stored package holds course 1 in exam content 9, which has no topics. "Motion",
        // known only to content 1, is still expected then.
        if (winner <= 3)
            sources.stored = { reportPackage({ examContentOf(9, { courseStatus(1, 9, "PHY  stored") }) }) };
        // The reader's course has both a code and a title, and the title must win: "PHY-R" should
        // never be shown.
        if (winner <= 4)
            sources.courses[1] = { titledCourse(1, QStringLiteral("PHY-R"), QStringLiteral("Physics Title")) };
        sources.topics[1][1] = { Topic(101, 1, QStringLiteral("Motion")) };
        const ProgressReport report = generate(at(2025, 3, 3), at(2025, 3, 9), sources);
        QCOMPARE(report.strongestSubject, title + QStringLiteral(" (100.0%)"));
        QCOMPARE(report.weakestSubject, QStringLiteral("Unknown subject (0.0%)"));
        // Topic 301 has no title and neither has its subject, so the generic "Subject topic" is
        // used. It comes first because the lowest accuracy leads.
        QCOMPARE(report.topicsToFocus, (QStringList { "Subject topic (0.0%)", "Motion (100.0%)" }));
    }

    // Topics are read from the exam content that holds each subject; a subject without topic
    // titles names its topics after itself.
    void topicTitlesFromTheHoldingContent()
    {
        ReportFixture fixture;
        fixture.answers(at(2025, 3, 5), 1, 101, 0, 1);
        fixture.answers(at(2025, 3, 5, 13), 40, 4001, 1, 2);
        fixture.answers(at(2025, 3, 5, 14), 50, 5001, 2, 2);
        Sources sources;
        sources.active = reportPackage({ examContentOf(1, { courseStatus(1, 1, "Physics") }),
                                         examContentOf(2, { courseStatus(40, 2, "Literature") }) });
        // Course 50 is in no package and is known only to the reader of content 2. Its title is
        // empty, so its code "CRS" takes the place of the title, and its untitled topic becomes
        // "CRS topic".
        sources.courses[2] = { titledCourse(50, QStringLiteral("CRS"), QStringLiteral("")) };
        sources.topics[1][1] = { Topic(101, 1, QStringLiteral("Motion")) };
        // A decoy: content 1 also has a title for topic 4001, but the package lists course 40
        // under content 2, so the one in the next line must be used, with its blanks tidied.
        sources.topics[1][40] = { Topic(4001, 40, QStringLiteral("Wrong content")) };
        sources.topics[2][40] = { Topic(4001, 40, QStringLiteral("  Prose  and   poetry ")) };
        const ProgressReport report = generate(at(2025, 3, 3), at(2025, 3, 9), sources);
        QCOMPARE(report.topicsToFocus,
                 (QStringList { "Motion (0.0%)", "Prose and poetry (50.0%)", "CRS topic (100.0%)" }));
    }

    // After a package switch, the subjects studied in the package used before are held by another
    // stored package: their topics are read from the exam content that holds them there, in
    // whichever stored package and exam content, never from the active package's first one.
    void topicTitlesOfAnotherStoredPackage_data()
    {
        QTest::addColumn<bool>("activeFirst"); // the active package is stored before the other
        QTest::addColumn<bool>("twoContents"); // the other package holds Chemistry in its second content
        QTest::addColumn<bool>("decoyTopics"); // the active package's first content has topics of that id
        QTest::newRow("the package used before, its only exam content") << false << false << false;
        QTest::newRow("a later stored package, its second exam content") << true << true << false;
        QTest::newRow("the active package's first content naming other topics") << false << true << true;
    }
    void topicTitlesOfAnotherStoredPackage()
    {
        QFETCH(bool, activeFirst);
        QFETCH(bool, twoContents);
        QFETCH(bool, decoyTopics);
        ReportFixture fixture;
        fixture.answers(at(2025, 3, 5), 1, 101, 1, 1);
        fixture.answers(at(2025, 3, 5, 13), 30, 3001, 0, 2);
        fixture.answers(at(2025, 3, 5, 14), 30, 3002, 1, 2);
        fixture.answers(at(2025, 3, 5, 15), 30, 3003, 2, 3);
        Sources sources;
        sources.active = reportPackage({ examContentOf(1, { courseStatus(1, 1, "Physics") }) });
        std::vector<ExamContent> before;
        // Puts a content in front that holds only Biology, so taking the first content of the
        // right package is not enough to find Chemistry.
        if (twoContents)
            before.push_back(examContentOf(8, { courseStatus(20, 8, "Biology") }));
        before.push_back(examContentOf(9, { courseStatus(30, 9, "Chemistry") }));
        auto used = reportPackage(before);
        // Set apart from the active package, which keeps the id given by reportPackage.
        used->id = 4;
        sources.stored = activeFirst ? std::vector { sources.active, used } : std::vector { used, sources.active };
        sources.topics[1][1] = { Topic(101, 1, QStringLiteral("Motion")) };
        if (decoyTopics)
            sources.topics[1][30] = { Topic(3001, 30, QStringLiteral("Not this one")) };
        // Another decoy: content 8 has topics under course 30, but no package lists Chemistry
        // there, so this title must not appear.
        sources.topics[8][30] = { Topic(3001, 30, QStringLiteral("Not this one either")) };
        sources.topics[9][30] = { Topic(3001, 30, QStringLiteral("Organic chemistry")),
                                  Topic(3002, 30, QStringLiteral("Acids and bases")),
                                  Topic(3003, 30, QStringLiteral("Periodic table")) };
        const ProgressReport report = generate(at(2025, 3, 3), at(2025, 3, 9), sources);
        QCOMPARE(report.topicsToFocus,
                 (QStringList { "Organic chemistry (0.0%)", "Acids and bases (50.0%)", "Periodic table (66.7%)",
                                "Motion (100.0%)" }));
        // The three Chemistry topics add up to 3 correct of 7, which is 42.9%.
        QCOMPARE(report.weakestSubject, QStringLiteral("Chemistry (42.9%)"));
    }

    // Unreadable content readers and packages fall back and never fail the report.
    void unreadableTitlesFallBack()
    {
        ReportFixture fixture;
        fixture.answers(at(2025, 3, 5), 1, 101, 1, 1);
        Sources sources;
        // The exam content lists no course, so the titles could only come from its reader, and
        // that one throws.
        sources.active = reportPackage({ examContentOf(1) });
        sources.failingReaders = true;
        const ProgressReport report = generate(at(2025, 3, 3), at(2025, 3, 9), sources);
        QCOMPARE(report.strongestSubject, QStringLiteral("Unknown subject (100.0%)"));
        QCOMPARE(report.topicsToFocus, QStringList { "Subject topic (100.0%)" });
    }

    // Each result counts as its mean subject score.
    void readiness_data()
    {
        // The two lists run in parallel: entry i of each describes the same result, with its total
        // score and the number of subjects it covers.
        QTest::addColumn<QList<double>>("scores");
        QTest::addColumn<QList<int>>("subjects");
        QTest::addColumn<double>("readiness");
        QTest::newRow("none") << QList<double> {} << QList<int> {} << 0.0;
        QTest::newRow("four subjects, 240") << QList<double> { 240 } << QList<int> { 4 } << 60.0;
        // 240 over 4 subjects counts as 60 and 50 over 1 as 50, which makes a mean of 55. Dividing
        // all points by all subjects would give 58 instead.
        QTest::newRow("mixed") << QList<double> { 240, 50 } << QList<int> { 4, 1 } << 55.0;
        // 100 over 3 subjects is 33.33, and the mean with two zeros is 11.11. The report holds
        // this rounded to one decimal, since the comparison with 11.1 would fail otherwise.
        QTest::newRow("thirds") << QList<double> { 100, 0, 0 } << QList<int> { 3, 1, 1 } << 11.1;
    }
    void readiness()
    {
        QFETCH(QList<double>, scores);
        QFETCH(QList<int>, subjects);
        QFETCH(double, readiness);
        ReportFixture fixture;
        // The minute is taken from the index, so the results of one row have different times.
        for (qsizetype i = 0; i < scores.size(); ++i)
            fixture.result(at(2025, 3, 4, 10, int(i)), scores[i], subjects[i]);
        // 300 over 3 subjects gives the previous readiness of 100. It is stored in each row, so a
        // period without results also shows that earlier ones don't leak into it.
        fixture.result(at(2025, 3, 1), 300, 3); // the previous period
        const ProgressReport report = generate(at(2025, 3, 3), at(2025, 3, 9));
        QCOMPARE(report.readiness, readiness);
        QCOMPARE(report.previousReadiness, 100.0);
    }

    // The report's rows are read at one moment: an exam finished while the report loads (its
    // result and answers stored in one transaction) counts in whole or not at all.
    void anExamStoredWhileTheReportLoadsCountsWhole()
    {
        ReportFixture fixture;
        fixture.answers(at(2025, 3, 4), 1, 101, 1, 2);
        fixture.result(at(2025, 3, 4, 13), 40);
        const ProgressReportRepository repository = Sources {}.repository();
        // Not awaited yet, so that the transaction below is handed over while the report is still
        // under way. The repository is a local variable because it has to outlive this task.
        auto loading = repository.generate(at(2025, 3, 3), at(2025, 3, 9));
        auto finish = DbConnection::instance().database().transaction([](QSqlDatabase &db) {
            runSql(db,
                   QStringLiteral("INSERT INTO exam_result (local_user_id, duration, username, reference, mode, "
                                  "exam_content_id, exam_type, num_of_courses, score, score_percent, created_at) "
                                  "VALUES ('usr_a', 60, 'User', 'late', 'exam', 1, 'normal', 1, 9, 90, ?)"),
                   { QStringLiteral("2025-03-05 10:00:00") });
            // Three correct answers raise the count from 2 to 5, and the result of 90 above moves
            // the readiness from 40 to the mean of 40 and 90, which is 65.
            for (int i = 0; i < 3; ++i)
                runSql(db,
                       QStringLiteral("INSERT INTO question_attempt (local_user_id, course_id, course_session_id, "
                                      "question_id, topic_id, time_spent, attempt, is_correct, created_at, "
                                      "updated_at) VALUES ('usr_a', 1, 100, ?, 101, 30, 'A', 1, ?, ?)"),
                       { 900 + i, QStringLiteral("2025-03-05 10:00:00"), QStringLiteral("2025-03-05 10:00:00") });
        });
        const ProgressReport report = awaitTask(std::move(loading));
        // Awaited as well, so the write has finished, and any error in it has surfaced, before the
        // fixture goes away.
        awaitTask(std::move(finish));
        const bool withTheAnswers = report.questionsAnswered == 5;
        const bool withTheResult = report.readiness == 65.0;
        // Either outcome is allowed, since the order of report and transaction is not fixed. These
        // two checks only rule out partial counts such as 3 questions.
        QVERIFY2(report.questionsAnswered == 2 || withTheAnswers,
                 qPrintable(QString::number(report.questionsAnswered)));
        QVERIFY2(report.readiness == 40.0 || withTheResult, qPrintable(QString::number(report.readiness)));
        // The actual point of the test: 2 questions go with 40 and 5 with 65. A report with the
        // new answers but the old readiness, or the reverse, was read at two different moments.
        QCOMPARE(withTheResult, withTheAnswers);
    }

    void withoutActiveLearnerTheReportFails()
    {
        ReportFixture fixture;
        // Has to follow the fixture: the other tests name no learner themselves and still get a
        // report, so one is in place once the fixture is built.
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        // Built without the test's title sources, because the report is expected to fail over the
        // missing learner whatever the titles are.
        const ProgressReportRepository repository;
        QCOMPARE(dbtest::failureOf(repository.generate(at(2025, 3, 3), at(2025, 3, 9))),
                 QStringLiteral("No active user is available."));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here, after the class.
BP_TEST_GUILESS_MAIN(TestProgressReport)
#include "test_progress_report.moc"
