/*
 * Measures time by counting ticks, not by reading a clock: tick raises the elapsed count and
 * evaluateTime derives the remaining seconds and runs the callbacks.
 */
#include "exam_timer.h"

#include "support/timers.h"

using namespace std::chrono_literals;

ExamTimer::ExamTimer(TickCallback onTick, Callback onTimeUp, Callback onInterval, QObject *parent)
    : QObject(parent)
    , _onTick(std::move(onTick))
    , _onTimeUp(std::move(onTimeUp))
    , _onInterval(std::move(onInterval))
{
    reset();
}

void ExamTimer::start(qint64 seconds)
{
    if (!_timer) {
        _timer = TimerFactory::instance().createTimer(this);
        // Connected once, when the timer is made; a second connection would count each second
        // twice.
        connect(_timer, &Timer::timeout, this, &ExamTimer::tick);
    }
    _timer->stop();
    // Clears the old elapsed count before the new duration is set.
    reset();
    _tickCounter = 0;
    _duration = seconds;
    _timer->setSingleShot(false);
    _timer->start(1s);
    // With 0 seconds, time-up already runs inside start().
    evaluateTime();
}

void ExamTimer::tick()
{
    // A timeout delivered after stop() is not counted.
    if (!isActive())
        return;
    ++_elapsed;
    ++_tickCounter;
    evaluateTime();
}

void ExamTimer::evaluateTime()
{
    if (_tickCounter > 5) {
        _tickCounter = 0;
        if (_onInterval)
            _onInterval();
    }
    _remaining = _duration - _elapsed;
    if (_remaining < 1) {
        // Stopped before time-up runs, so that nothing it starts can see a live countdown.
        stop();
        _remaining = 0;
        if (_onTimeUp)
            _onTimeUp();
    }
    if (_onTick)
        _onTick(_remaining);
}

void ExamTimer::stop()
{
    if (!isActive())
        return;
    _timer->stop();
    reset();
}

void ExamTimer::reset()
{
    _duration = 0;
    _elapsed = 0;
    _remaining = 0;
}

bool ExamTimer::isActive() const
{
    return _timer && _timer->isActive();
}

QString ExamTimer::displayText(qint64 seconds)
{
    const qint64 total = qMax<qint64>(seconds, 0);
    const auto part = [](qint64 value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); };
    // 3725 seconds give "01:02:05".
    return part(total / 3600) + QLatin1Char(':') + part(total % 3600 / 60) + QLatin1Char(':') + part(total % 60);
}
