// RecordStreak writing to the user database, in a zone with daylight-saving changes
// (Europe/Berlin: 31 March 2024 has 23 hours), so that days are calendar days.
#include "../storage/database/db_test_support.h"
#include "test_registry.h"

#include "core/streak/record_streak.h"
#include "fake_time.h"
#include "storage/practice/streak_count_db.h"
#include "storage/practice/streak_db.h"
#include "support/async.h"

#include <ctime>

using namespace dbtest;

namespace {

// Qt reads this date and time in the process's local zone, so the same call means UTC+1 in winter
// and UTC+2 in summer once initTestCase has set the zone.
QDateTime studyTime(int y, int m, int d, int h, int min, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// One activity: the moment its RecordStreak is made, the moment its run starts, its kind.
struct Activity
{
    QDateTime made;
    QDateTime run;
    StreakType kind = StreakType::exam;
};

}

// Lets QList<Activity> serve as a test column and be fetched again. It stands outside the unnamed
// namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(Activity)

class TestStudyDays : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeClock> clock;

    // Keeps the making and the run apart so that a row can put midnight between them. It waits for
    // the run to end, so one activity is finished before the next one moves the clock.
    void runActivity(const Activity &activity)
    {
        clock->set(activity.made);
        // Has to be made before the clock moves on: the rows expect the day of this moment to be
        // the recorded one, not the day of the run.
        const RecordStreak recording;
        clock->set(activity.run);
        awaitTask(recording.run(activity.kind));
    }

private slots:
    void initTestCase()
    {
        // Set before a local time is computed; tzset makes the C library read the variable again.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        // Both offsets are checked, one hour in January and two in July. Without the zone's data
        // the 23-hour row would run in a zone where that day has 24 hours and would prove nothing.
        QVERIFY2(studyTime(2024, 1, 15, 12, 0).offsetFromUtc() == 3600
                     && studyTime(2024, 7, 15, 12, 0).offsetFromUtc() == 7200,
                 "the Europe/Berlin zone is not available");
    }
    void init()
    {
        clock = std::make_unique<FakeClock>(studyTime(2024, 3, 10, 9, 0));
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
    }
    void cleanup()
    {
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        clock.reset();
    }

    void recordsCalendarDays_data()
    {
        QTest::addColumn<QList<Activity>>("activities");
        // The stored days, newest first, each as "date/kind/run number" (runs numbered from 1 in
        // the order they started), and the day count of every run in that order.
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QList<int>>("runCounts");
        const QDateTime d10 = studyTime(2024, 3, 10, 9, 0);
        QTest::newRow("first activity") << QList<Activity> { { d10, d10, StreakType::exam } }
                                        << QStringList { "2024-03-10/exam/1" } << QList<int> { 1 };
        // An hour later on 10 March adds no row and no count, and the kind stored first stays.
        QTest::newRow("same day, other kind")
            << QList<Activity> { { d10, d10, StreakType::exam },
                                 { d10.addSecs(3600), d10.addSecs(3600), StreakType::flash_card } }
            << QStringList { "2024-03-10/exam/1" } << QList<int> { 1 };
        // The kind may change from day to day: both rows carry run 1, whose count goes from 1 to
        // 2.
        QTest::newRow("next day") << QList<Activity> { { d10, d10, StreakType::exam },
                                                       { studyTime(2024, 3, 11, 8, 0), studyTime(2024, 3, 11, 8, 0),
                                                         StreakType::study_note } }
                                  << QStringList { "2024-03-11/study_note/1", "2024-03-10/exam/1" } << QList<int> { 2 };
        // Nothing happens on 11 March, so 12 March starts a second run and the first one keeps its
        // count of 1.
        QTest::newRow("a gap") << QList<Activity> { { d10, d10, StreakType::exam },
                                                    { studyTime(2024, 3, 12, 8, 0), studyTime(2024, 3, 12, 8, 0),
                                                      StreakType::exam } }
                               << QStringList { "2024-03-12/exam/2", "2024-03-10/exam/1" } << QList<int> { 1, 1 };
        // Made before midnight, run after it: the earlier day is recorded and compared.
        QTest::newRow("made at 23:59:59, run after midnight")
            << QList<Activity> { { studyTime(2024, 3, 9, 20, 0), studyTime(2024, 3, 9, 20, 0), StreakType::exam },
                                 { studyTime(2024, 3, 10, 23, 59, 59), studyTime(2024, 3, 11, 0, 0, 2),
                                   StreakType::flash_card } }
            << QStringList { "2024-03-10/flash_card/1", "2024-03-09/exam/1" } << QList<int> { 2 };
        // 31 March has 23 hours: 00:30 on 1 April minus 24 hours is still 30 March.
        QTest::newRow("the day after a 23-hour day")
            << QList<Activity> { { studyTime(2024, 3, 31, 0, 10), studyTime(2024, 3, 31, 0, 10), StreakType::exam },
                                 { studyTime(2024, 4, 1, 0, 30), studyTime(2024, 4, 1, 0, 30), StreakType::exam } }
            << QStringList { "2024-04-01/exam/1", "2024-03-31/exam/1" } << QList<int> { 2 };
    }
    void recordsCalendarDays()
    {
        QFETCH(QList<Activity>, activities);
        QFETCH(QStringList, days);
        QFETCH(QList<int>, runCounts);
        TempUserDb temp;
        for (const Activity &activity : activities)
            runActivity(activity);

        const std::vector<Streak> stored = awaitTask(StreakDb().fetchAll());
        // Runs numbered in the order they started (the oldest day row first).
        QStringList batches;
        // The rows come newest first, so the walk goes backwards. In the row with a gap, 10 March
        // is met first and its reference gets index 0, shown as run 1; 12 March becomes run 2.
        for (auto it = stored.rbegin(); it != stored.rend(); ++it)
            if (!batches.contains(it->batch_reference))
                batches << it->batch_reference;
        QStringList seen;
        for (const Streak &day : stored)
            seen << QStringLiteral("%1/%2/%3")
                        .arg(day.date_reference, day.practice_type,
                             QString::number(batches.indexOf(day.batch_reference) + 1));
        QCOMPARE(seen, days);
        QList<int> counts;
        // The count is fetched from StreakCountDb by the reference found on the day rows, so this
        // also checks that the two agree on the run.
        for (const QString &batch : batches)
            counts << int(awaitTask(StreakCountDb().fetchByBatchReference(batch))->count);
        QCOMPARE(counts, runCounts);
    }

    // An activity ended at 23:59:59 on 10 March and recorded after midnight extends the run of 9
    // March; with no study on 11 March the streak is over on 12 March.
    void aMissedDayEndsTheStreak()
    {
        TempUserDb temp;
        runActivity({ studyTime(2024, 3, 9, 20, 0), studyTime(2024, 3, 9, 20, 0), StreakType::exam });
        runActivity({ studyTime(2024, 3, 10, 23, 59, 59), studyTime(2024, 3, 11, 0, 0, 2), StreakType::flash_card });
        clock->set(studyTime(2024, 3, 11, 20, 0));
        // Nothing is recorded for 11 March, but the last day is yesterday, so the streak still
        // stands at 2.
        QCOMPARE(awaitTask(StreakCountDb().currentStreakCount())->count, 2);
        clock->set(studyTime(2024, 3, 12, 0, 5));
        // Five minutes into 12 March the last day is two days back, and the result is empty rather
        // than a count of 0.
        QVERIFY(!awaitTask(StreakCountDb().currentStreakCount()));
    }

    void overlappingRunsRecordOnce()
    {
        TempUserDb temp;
        clock->set(studyTime(2024, 3, 10, 9, 0));
        const RecordStreak exam;
        const RecordStreak note;
        // Both runs are started before either is awaited, so neither may count on the other having
        // finished. One day row must come out.
        auto one = exam.run(StreakType::exam);
        auto two = note.run(StreakType::study_note);
        awaitTask(std::move(one));
        awaitTask(std::move(two));
        QCOMPARE(awaitTask(StreakDb().fetchAll()).size(), size_t(1));
        clock->set(studyTime(2024, 3, 11, 9, 0));
        const RecordStreak a;
        const RecordStreak b;
        auto three = a.run(StreakType::exam);
        auto four = b.run(StreakType::flash_card);
        awaitTask(std::move(three));
        awaitTask(std::move(four));
        QCOMPARE(awaitTask(StreakDb().fetchAll()).size(), size_t(2));
        // Two days make 2; counting 11 March once for each of the two runs would give 3.
        QCOMPARE(awaitTask(StreakCountDb().currentStreakCount())->count, 2);
    }

    void profilesKeepTheirOwnDays()
    {
        TempUserDb temp;
        runActivity({ studyTime(2024, 3, 10, 9, 0), studyTime(2024, 3, 10, 9, 0), StreakType::exam });
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_b"));
        QVERIFY(awaitTask(StreakDb().fetchAll()).empty());
        runActivity({ studyTime(2024, 3, 11, 9, 0), studyTime(2024, 3, 11, 9, 0), StreakType::flash_card });
        // usr_b starts at 1: the day that usr_a stored on 10 March does not carry over.
        QCOMPARE(awaitTask(StreakCountDb().currentStreakCount())->count, 1);
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        runActivity({ studyTime(2024, 3, 11, 10, 0), studyTime(2024, 3, 11, 10, 0), StreakType::exam });
        // usr_b's activity on 11 March neither blocks nor feeds this one: usr_a goes from 1 to 2
        // on its own days.
        QCOMPARE(awaitTask(StreakCountDb().currentStreakCount())->count, 2);
    }

    // Callers start the run without waiting: a failure reaches the error sink.
    void noActiveProfileReachesTheErrorSink()
    {
        TempUserDb temp;
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        QStringList reported;
        ErrorSink::setHandler([&](const QString &text) { reported << text; });
        spawn(RecordStreak().run(StreakType::exam));
        // Nothing here waits for the spawned run, so the check is repeated while events are
        // processed, until the message arrives or the time limit is reached.
        QTRY_COMPARE(reported.size(), 1);
        ErrorSink::setHandler({});
        QVERIFY2(reported.first().contains(QStringLiteral("No active user is available.")),
                 qPrintable(reported.first()));
        // Makes a user active again for the read below, which shows that the failed run stored no
        // day for usr_a.
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        QVERIFY(awaitTask(StreakDb().fetchAll()).empty());
    }
};

BP_TEST_GUILESS_MAIN(TestStudyDays)
#include "test_study_days.moc"
