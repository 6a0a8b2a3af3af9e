/*
 * Runs the exam countdown on fake time, first through ExamTimer alone and then through an
 * ExamController that owns a running exam. The timer reports to three callbacks: seconds left,
 * time-up and a periodic interval. Each counting case creates its FakeTimerFactory before the
 * object under test and moves time by advance(), so ten hours pass without waiting.
 */
#include "exam_test_fixture.h"
#include "fake_time.h"
#include "test_registry.h"

#include "exam/session/exam_controller.h"
#include "exam/session/exam_timer.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace examtest;

class TestExamTimer : public QObject
{
    Q_OBJECT

private slots:
    void countdown_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QList<qint64>>("reported"); // the first and last values reported
        QTest::addColumn<int>("timeUps");
        QTest::addColumn<QList<int>>("intervalsAfter"); // ticks after which onInterval ran

        // Ten ticks run past the end: time-up must stay at one call and the interval list must
        // stop at 60.
        QTest::newRow("1 minute") << qint64(60) << 70 << QList<qint64> { 60, 0 } << 1
                                  << QList<int> { 6, 12, 18, 24, 30, 36, 42, 48, 54, 60 };
        // Stops one tick short: 13 - 12 leaves 1, with no time-up yet. The interval still comes
        // every 6 ticks, so it does not scale with the duration.
        QTest::newRow("13 seconds, before the end")
            << qint64(13) << 12 << QList<qint64> { 13, 1 } << 0 << QList<int> { 6, 12 };
        QTest::newRow("nothing left at start") << qint64(0) << 3 << QList<qint64> { 0, 0 } << 1 << QList<int> {};
    }
    void countdown()
    {
        QFETCH(qint64, seconds);
        QFETCH(int, ticks);
        QFETCH(QList<qint64>, reported);
        QFETCH(int, timeUps);
        QFETCH(QList<int>, intervalsAfter);

        FakeTimerFactory timers;
        QList<qint64> values;
        int timeUp = 0;
        QList<int> intervals;
        int tick = 0;
        // The callbacks write to these locals by reference; tick is still 0 during start().
        ExamTimer timer([&](qint64 s) { values << s; }, [&] { ++timeUp; }, [&] { intervals << tick; });
        timer.start(seconds);
        QCOMPARE(values.value(0), reported.first());
        QVERIFY(intervals.isEmpty());
        // The loop counts in the outer tick because the interval callback, which runs inside
        // advance(), records it.
        for (tick = 1; tick <= ticks; ++tick)
            timers.advance(1s);
        QCOMPARE(values.last(), reported.last());
        QCOMPARE(timeUp, timeUps);
        QCOMPARE(intervals, intervalsAfter);
        // The 13-second row is still counting here, so only finished countdowns must have left no
        // active timer.
        if (timeUps) {
            QVERIFY(!timer.isActive());
            QCOMPARE(timers.activeTimers(), 0);
        }
    }

    void displayText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 minute") << qint64(60) << "00:01:00";
        QTest::newRow("saved with 754 s left") << qint64(754) << "00:12:34";
        QTest::newRow("90 minutes") << qint64(5400) << "01:30:00";
        QTest::newRow("10 hours") << qint64(36000) << "10:00:00";
        // Hours are not wrapped at 24: 360005 seconds give 100 hours and 5 seconds, and the hour
        // field grows to three digits.
        QTest::newRow("over a day") << qint64(100 * 3600 + 5) << "100:00:05";
        QTest::newRow("nothing left") << qint64(0) << "00:00:00";
    }
    void displayText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(ExamTimer::displayText(seconds), text);
    }

    // The controller counts the exam's seconds: a fresh exam its whole duration, a resumed copy
    // exactly the seconds it was saved with; time-up submits once.
    void controllerCountsTheExamsSeconds_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<std::optional<qint64>>("savedSeconds");
        QTest::addColumn<QString>("shownAtStart");
        QTest::newRow("1 minute") << qint64(1) << std::optional<qint64>() << "00:01:00";
        QTest::newRow("10 hours") << qint64(600) << std::optional<qint64>() << "10:00:00";
        // The 60 minutes alone would show 01:00:00, so this row proves that the saved seconds win.
        QTest::newRow("resumed with 754 s") << qint64(60) << std::optional<qint64>(754) << "00:12:34";
    }
    void controllerCountsTheExamsSeconds()
    {
        QFETCH(qint64, minutes);
        QFETCH(std::optional<qint64>, savedSeconds);
        QFETCH(QString, shownAtStart);

        FakeClock clock;
        FakeTimerFactory timers(&clock);
        RecordingPendingStore store;
        // "external": scored but never stored, so nothing here reaches storage.
        auto running = exam({ subject(1, 3, 100) }, minutes, QStringLiteral("exam"), QStringLiteral("external"));
        if (savedSeconds)
            running->timeRemaining = *savedSeconds;
        ExamController controller(running);
        controller.registerExamTabs();
        // Attached before start() so that no signal can be missed.
        QSignalSpy timeUp(&controller, &ExamController::timeUp);
        controller.start();
        QCOMPARE(controller.remainingText(), shownAtStart);
        const qint64 total = savedSeconds.value_or(minutes * 60);
        // One second before the end, the controller and the exam object must agree on the time
        // left.
        timers.advance(std::chrono::seconds(total - 1));
        QCOMPARE(controller.remainingSeconds(), 1);
        QCOMPARE(running->timeRemaining, 1);
        QCOMPARE(timeUp.count(), 0);
        // Goes four seconds past zero to show that time-up is not repeated.
        timers.advance(5s);
        QCOMPARE(timeUp.count(), 1);
        QCOMPARE(controller.remainingText(), QStringLiteral("00:00:00"));
        // Nothing here calls submit: running out of time alone yields the result and turns the
        // exam to review mode.
        QVERIFY(controller.isSubmitted());
        QVERIFY(running->examResult.has_value());
        QCOMPARE(running->mode, QStringLiteral("review"));
    }
};

BP_TEST_GUILESS_MAIN(TestExamTimer)
#include "test_exam_timer.moc"
