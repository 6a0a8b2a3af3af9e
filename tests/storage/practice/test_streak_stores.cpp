// Runs in a zone with daylight-saving changes (Europe/Berlin: 31 March 2024 has 23 hours,
// 27 October 2024 has 25), so that day arithmetic by the calendar is checked.
#include "../database/db_test_support.h"
#include "test_registry.h"

#include "fake_time.h"
#include "model/record_helpers.h"
#include "storage/practice/streak_count_db.h"
#include "storage/practice/streak_db.h"

#include <ctime>

using namespace dbtest;
using namespace std::chrono_literals;

namespace {

QDateTime at(int y, int m, int d, int h, int min, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// The start date is fixed, so incrementCountsFromTheStoredValue can show that counting on leaves
// it alone.
StreakCount runEnding(const QString &endDate, qint64 count = 3, const QString &reference = QStringLiteral("ref"))
{
    return StreakCount(count, QStringLiteral("2024-01-01 08:00:00"), endDate, reference);
}

}

// Drives the day store and the run store against a temporary database while a fake clock says what
// "now" is. StreakDb::recordDay writes a day row and starts or extends a run, and the two are tied
// by batch_reference. StreakCountDb then decides from the clock which run is still current.
class TestStreakStores : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeClock> clock;

private slots:
    // The offsets prove that the zone rules are really loaded: 3600 seconds in January, 7200 in
    // July. With a zone that has no change of offset, the spring and autumn rows would test
    // nothing.
    void initTestCase()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        QVERIFY2(at(2024, 1, 15, 12, 0).offsetFromUtc() == 3600 && at(2024, 7, 15, 12, 0).offsetFromUtc() == 7200,
                 "the Europe/Berlin zone is not available");
    }
    // Tests that don't move the clock depend on this time: the increment test expects an end date
    // of 2024-03-10 00:30:00.
    void init()
    {
        clock = std::make_unique<FakeClock>(at(2024, 3, 10, 0, 30));
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
    }
    void cleanup()
    {
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        clock.reset();
    }

    // A run is current when it ended today or yesterday by the calendar, and no limit in hours
    // could stand in for that. At 23:59 a run that ended nearly 48 hours ago still counts, while
    // at 00:30 one that ended 24 hours, 30 minutes and a second ago does not.
    void currentStreakByCalendarDay_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("endDate");
        QTest::addColumn<bool>("current");
        QTest::newRow("00:30, yesterday's last second") << at(2024, 3, 10, 0, 30) << "2024-03-09 23:59:59" << true;
        QTest::newRow("00:30, yesterday's midnight") << at(2024, 3, 10, 0, 30) << "2024-03-09 00:00:00" << true;
        QTest::newRow("00:30, the day before yesterday") << at(2024, 3, 10, 0, 30) << "2024-03-08 23:59:59" << false;
        QTest::newRow("23:59, yesterday's midnight") << at(2024, 3, 10, 23, 59) << "2024-03-09 00:00:00" << true;
        QTest::newRow("23:59, the day before yesterday") << at(2024, 3, 10, 23, 59) << "2024-03-08 23:59:59" << false;
        QTest::newRow("23:59, today") << at(2024, 3, 10, 23, 59) << "2024-03-10 23:00:00" << true;
        // After the 23-hour day, now minus 24 hours is still on 30 March.
        QTest::newRow("after spring change, two days back") << at(2024, 4, 1, 0, 30) << "2024-03-30 23:59:00" << false;
        // Midnight of 31 March lies only 23.5 hours back here, because that day lost an hour.
        QTest::newRow("after spring change, yesterday") << at(2024, 4, 1, 0, 30) << "2024-03-31 00:00:00" << true;
        // Late on the 25-hour day, now minus 24 hours is already on 27 October.
        QTest::newRow("on autumn change, yesterday") << at(2024, 10, 27, 23, 59) << "2024-10-26 20:00:00" << true;
    }
    void currentStreakByCalendarDay()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, endDate);
        QFETCH(bool, current);
        TempUserDb temp;
        // The run is written under the clock of init() and the clock moves afterwards, so the
        // result hangs on the stored end date and not on the time of writing.
        awaitTask(StreakCountDb().create(runEnding(endDate)));
        clock->set(now);
        const std::optional<StreakCount> run = awaitTask(StreakCountDb().currentStreakCount());
        QCOMPARE(run.has_value(), current);
        if (current)
            QCOMPARE(run->end_date, endDate);
    }

    // Among current runs the one created last wins: "b" is returned although "a" ended later and
    // counts more. The best run is chosen by count alone, so "old" with 9 wins although it is no
    // longer current.
    void newestCurrentRunAndBestRun()
    {
        TempUserDb temp;
        const StreakCountDb db;
        QVERIFY(!awaitTask(db.currentStreakCount()));
        QVERIFY(!awaitTask(db.fetchBestStreak()));
        awaitTask(db.create(runEnding(QStringLiteral("2024-03-01 10:00:00"), 9, QStringLiteral("old"))));
        awaitTask(db.create(runEnding(QStringLiteral("2024-03-10 00:10:00"), 5, QStringLiteral("a"))));
        awaitTask(db.create(runEnding(QStringLiteral("2024-03-09 10:00:00"), 2, QStringLiteral("b"))));
        QCOMPARE(awaitTask(db.currentStreakCount())->batch_reference, QStringLiteral("b"));
        QCOMPARE(awaitTask(db.fetchBestStreak())->batch_reference, QStringLiteral("old"));
        QCOMPARE(awaitTask(db.fetchByBatchReference(QStringLiteral("a")))->count, 5);
        QVERIFY(!awaitTask(db.fetchByBatchReference(QStringLiteral("none"))));
    }

    // Both calls pass a record that says 1, and the stored count still goes 1, 2, 3. Writing the
    // passed count plus one would stop at 2. The calls return 1 each time, so the result is not
    // the new count.
    void incrementCountsFromTheStoredValue()
    {
        TempUserDb temp;
        const StreakCountDb db;
        awaitTask(db.create(runEnding(QStringLiteral("2024-03-09 10:00:00"), 1)));
        const StreakCount read = *awaitTask(db.fetchByBatchReference(QStringLiteral("ref")));
        QCOMPARE(awaitTask(db.incrementCount(read)), 1);
        QCOMPARE(awaitTask(db.incrementCount(read)), 1); // the same stale record: still one more
        const StreakCount stored = *awaitTask(db.fetchByBatchReference(QStringLiteral("ref")));
        QCOMPARE(stored.count, 3);
        QCOMPARE(stored.end_date, QStringLiteral("2024-03-10 00:30:00"));
        QCOMPARE(stored.start_date, QStringLiteral("2024-01-01 08:00:00"));
        // This record was built here and not read from the database. Its reference matches the
        // stored row, yet the increment has to fail.
        QVERIFY(!failureOf(db.incrementCount(runEnding(QStringLiteral("2024-03-09 10:00:00")))).isEmpty());
    }

    // A second study on one day adds no row and does not move the end date, which stays at
    // 00:01:00. After a missed day a second run starts at 1 and the first one stays stored.
    void recordDayOncePerCalendarDay_data()
    {
        QTest::addColumn<QList<QDateTime>>("days");
        QTest::addColumn<int>("dayRows");
        QTest::addColumn<int>("runs");
        QTest::addColumn<qint64>("lastCount");
        QTest::addColumn<QString>("endDate");
        QTest::newRow("first day") << QList<QDateTime> { at(2024, 3, 10, 9, 0) } << 1 << 1 << qint64(1)
                                   << "2024-03-10 09:00:00";
        QTest::newRow("same day twice") << QList<QDateTime> { at(2024, 3, 10, 0, 1), at(2024, 3, 10, 23, 59) } << 1 << 1
                                        << qint64(1) << "2024-03-10 00:01:00";
        QTest::newRow("next day, late then early")
            << QList<QDateTime> { at(2024, 3, 10, 23, 59, 59), at(2024, 3, 11, 0, 0) } << 2 << 1 << qint64(2)
            << "2024-03-11 00:00:00";
        QTest::newRow("a day missed") << QList<QDateTime> { at(2024, 3, 10, 9, 0), at(2024, 3, 12, 9, 0) } << 2 << 2
                                      << qint64(1) << "2024-03-12 09:00:00";
        // The first two studies are 23 real hours apart and the last two only 40 minutes, yet they
        // fall on three calendar days and give one run of 3.
        QTest::newRow("across the 23-hour day")
            << QList<QDateTime> { at(2024, 3, 30, 23, 30), at(2024, 3, 31, 23, 30), at(2024, 4, 1, 0, 10) } << 3 << 1
            << qint64(3) << "2024-04-01 00:10:00";
        QTest::newRow("across the 25-hour day")
            << QList<QDateTime> { at(2024, 10, 26, 0, 10), at(2024, 10, 27, 0, 10), at(2024, 10, 28, 0, 5) } << 3 << 1
            << qint64(3) << "2024-10-28 00:05:00";
    }
    void recordDayOncePerCalendarDay()
    {
        QFETCH(QList<QDateTime>, days);
        QFETCH(int, dayRows);
        QFETCH(int, runs);
        QFETCH(qint64, lastCount);
        QFETCH(QString, endDate);
        TempUserDb temp;
        for (const QDateTime &day : days) {
            clock->set(day);
            awaitTask(StreakDb().recordDay(StreakType::flash_card, day));
        }
        const std::vector<Streak> recorded = awaitTask(StreakDb().fetchAll());
        QCOMPARE(int(recorded.size()), dayRows);
        // The newest day comes first in fetchAll(), and the first ten characters of the end date
        // are its day, as in "2024-03-11".
        QCOMPARE(recorded.front().date_reference, endDate.left(10));
        QCOMPARE(recorded.front().practice_type, QStringLiteral("flash_card"));
        // Counts the run rows in the file itself, so a surplus run shows up even if the stores
        // would not return it.
        DirectConnection file(temp.path());
        QCOMPARE(file.scalar(QStringLiteral("SELECT COUNT(*) FROM streak_count")).toInt(), runs);
        const StreakCount newest = *awaitTask(StreakCountDb().fetchByBatchReference(recorded.front().batch_reference));
        QCOMPARE(newest.count, lastCount);
        QCOMPARE(newest.end_date, endDate);
        QCOMPARE(awaitTask(StreakCountDb().currentStreakCount())->batch_reference, newest.batch_reference);
    }

    // A study at 23:59:59 whose rows are written after midnight: its run ends on the day of the
    // study, so two days later no current streak is left.
    void studyWrittenAfterMidnightEndsItsRunThatDay_data()
    {
        QTest::addColumn<bool>("dayBefore"); // a study day before it, so that it extends a run
        QTest::addColumn<qint64>("count");
        QTest::newRow("a new run") << false << qint64(1);
        QTest::newRow("a run extended") << true << qint64(2);
    }
    void studyWrittenAfterMidnightEndsItsRunThatDay()
    {
        QFETCH(bool, dayBefore);
        QFETCH(qint64, count);
        TempUserDb temp;
        if (dayBefore) {
            // With 9 March recorded, the study of 10 March extends a run instead of creating one,
            // so both ways of writing an end date are covered.
            clock->set(at(2024, 3, 9, 18, 0));
            QVERIFY(awaitTask(StreakDb().recordDay(StreakType::exam, clock->now())));
        }
        // The clock already shows 11 March while the study belongs to 10 March. An end date taken
        // from the clock would be a day late and would keep the run current on 12 March.
        clock->set(at(2024, 3, 11, 0, 0, 2));
        QVERIFY(awaitTask(StreakDb().recordDay(StreakType::flash_card, at(2024, 3, 10, 23, 59, 59))));
        const std::optional<Streak> day = awaitTask(StreakDb().last());
        QCOMPARE(day->date_reference, QStringLiteral("2024-03-10"));
        const StreakCount run = *awaitTask(StreakCountDb().fetchByBatchReference(day->batch_reference));
        QCOMPARE(run.count, count);
        QCOMPARE(run.end_date, QStringLiteral("2024-03-10 23:59:59"));
        QCOMPARE(awaitTask(StreakCountDb().currentStreakCount())->count, count);
        // 11 March passes without study.
        clock->set(at(2024, 3, 12, 0, 30));
        QVERIFY(!awaitTask(StreakCountDb().currentStreakCount()));
    }

    // Both tasks are created before either is awaited, so the recordings overlap. Exactly one may
    // report that it recorded the day, hence the sum of 1.
    void overlappingRecordingsCountOnce()
    {
        TempUserDb temp;
        const QDateTime first = at(2024, 3, 10, 9, 0);
        auto one = StreakDb().recordDay(StreakType::exam, first);
        auto two = StreakDb().recordDay(StreakType::study_note, first);
        QCOMPARE(int(awaitTask(std::move(one))) + int(awaitTask(std::move(two))), 1);

        const QDateTime next = at(2024, 3, 11, 9, 0);
        clock->set(next);
        // Now a run exists, so the overlap hits its extension: the count must become 2, not 3.
        auto three = StreakDb().recordDay(StreakType::exam, next);
        auto four = StreakDb().recordDay(StreakType::exam, next);
        awaitTask(std::move(three));
        awaitTask(std::move(four));
        QCOMPARE(awaitTask(StreakDb().fetchAll()).size(), size_t(2));
        QCOMPARE(awaitTask(StreakCountDb().currentStreakCount())->count, 2);
        QCOMPARE(awaitTask(StreakDb().last())->date_reference, QStringLiteral("2024-03-11"));
        // The recording started first keeps the day; the study_note one leaves no trace.
        QCOMPARE(awaitTask(StreakDb().fetchByReference(QStringLiteral("2024-03-10")))->practice_type,
                 QStringLiteral("exam"));
    }
};

BP_TEST_GUILESS_MAIN(TestStreakStores)
#include "test_streak_stores.moc"
