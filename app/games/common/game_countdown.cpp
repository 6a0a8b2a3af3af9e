/*
 * Steps an index through a fixed list of texts on a repeating timer. start() shows the first text
 * at once, and each tick moves one on until the tick after the last text ends the run, 3200 ms
 * after the start. State is changed before the signals go out, so their handlers read the new
 * values.
 */
#include "game_countdown.h"

#include "support/timers.h"

namespace {
const char *const kCountdownSteps[] = { "3", "2", "1", "Go!" };
// The index of the last entry above; it must follow any change to the list.
constexpr int kCountdownLast = 3;
}

GameCountdown::GameCountdown(QObject *parent)
    : QObject(parent)
{
}

QString GameCountdown::step() const
{
    return QString::fromLatin1(kCountdownSteps[_index]);
}

QString GameCountdown::accessibleStep() const
{
    return _index == kCountdownLast ? QStringLiteral("Start") : step();
}

bool GameCountdown::isRunning() const
{
    return _timer && _timer->isActive();
}

void GameCountdown::start()
{
    if (!_timer) {
        _timer = TimerFactory::instance().createTimer(this);
        connect(_timer, &Timer::timeout, this, &GameCountdown::tick);
    }
    // stepChanged is kept for a real change: a first start already stands at "3".
    const bool stepMoved = _index != 0;
    _index = 0;
    _finished = false;
    _timer->setSingleShot(false);
    _timer->start(std::chrono::milliseconds(intervalMs));
    if (stepMoved)
        emit stepChanged();
    emit runningChanged();
}

void GameCountdown::stop()
{
    // Stopping leaves the step where it was and emits no finished().
    if (!isRunning())
        return;
    _timer->stop();
    emit runningChanged();
}

void GameCountdown::tick()
{
    if (_index < kCountdownLast) {
        ++_index;
        emit stepChanged();
        return;
    }
    _timer->stop();
    _finished = true;
    emit runningChanged();
    emit finished();
}
