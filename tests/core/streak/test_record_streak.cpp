#include "await_task.h"
#include "core/streak/record_streak.h"
#include "fake_study_days.h"
#include "fake_time.h"
#include "support/timers.h"
#include "test_registry.h"

#include <QTest>
#include <qcoro/qcorotask.h>

// The study-day recording that activities start without waiting: the moment is taken when the
// recording is made, and the kind reaches the recorder in force even when the maker is long gone.
class TestRecordStreak : public QObject
{
    Q_OBJECT

private slots:
    void recorderReceivesTheKindAndTheMomentOfMaking()
    {
        FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 30)));
        std::optional<StreakType> kind;
        QDateTime when;
        FakeStudyDayRecorder recorder([&](StreakType type, QDateTime now) -> QCoro::Task<void> {
            co_await sleepFor(std::chrono::milliseconds(20)); // the recording outlives its maker
            kind = type;
            when = now;
        });
        QCoro::Task<void> running = [] {
            const RecordStreak recording; // a temporary, as callers make it
            return recording.run(StreakType::study_note);
        }();
        clock.advance(std::chrono::minutes(1)); // past midnight while it runs
        awaitTask(std::move(running));
        QCOMPARE(kind, std::optional<StreakType>(StreakType::study_note));
        QCOMPARE(when, QDateTime(QDate(2026, 12, 14), QTime(23, 59, 30)));
        QCOMPARE(RecordStreak().nowReference, QStringLiteral("2026-12-15"));
    }
};

BP_TEST_GUILESS_MAIN(TestRecordStreak)
#include "test_record_streak.moc"
