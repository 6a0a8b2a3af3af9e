/*
 * Captures one moment at construction and later hands it to whichever recorder is installed at the
 * time of the run.
 */
#include "record_streak.h"

#include "support/clock.h"

#include <qcoro/qcorotask.h>

namespace {
RecordStreak::Recorder &recorder()
{
    static RecordStreak::Recorder installed;
    return installed;
}
} // namespace

// Both fields come from one clock reading, so they agree even around midnight; _time must stay
// declared before _dateReference.
RecordStreak::RecordStreak()
    : _time(Clock::instance().now())
    , _dateReference(_time.date().toString(QStringLiteral("yyyy-MM-dd")))
{
}

QCoro::Task<void> RecordStreak::run(StreakType type) const
{
    // Copied before the first suspension: the recorder may be replaced meanwhile.
    const Recorder record = recorder();
    if (!record)
        co_return;
    co_await record(_time, _dateReference, type);
}

void RecordStreak::setRecorder(Recorder recorder_)
{
    recorder() = std::move(recorder_);
}
