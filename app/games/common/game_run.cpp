/*
 * Keeps the phase, clock and tally of one game run and reports to its controller through the
 * hooks. A run goes through reset() and play(), then for each answer score(), lockAnswer() and
 * waitThenMove(), until complete() or quit() ends it. The clock and the waits run independently,
 * so _moveSerial, the answer lock and the phase together decide whether a finished wait still
 * counts.
 */
#include "game_run.h"

#include "support/async.h"
#include "support/timers.h"

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <algorithm>

namespace {

// Waits, then calls due when the owner still lives.
QCoro::Task<void> waitForMove(QPointer<QObject> owner, std::chrono::milliseconds wait, std::function<void()> due)
{
    co_await sleepFor(wait);
    if (owner)
        due();
}

}

// The hooks are called without a check, so all three must be set. Timer and waits hold a pointer
// to this object, which must therefore stay in place as long as its owner lives.
GameRun::GameRun(QObject *owner, Hooks hooks)
    : _owner(owner)
    , _hooks(std::move(hooks))
{
}

void GameRun::setLimit(std::optional<int> limitSeconds)
{
    _limitSeconds = limitSeconds;
    _remainingSeconds = limitSeconds.value_or(0);
}

void GameRun::reset(std::optional<int> limitSeconds)
{
    stopClock();
    setLimit(limitSeconds);
    _score = 0;
    _streak = 0;
    _bestStreak = 0;
    _correctCount = 0;
    _wrongCount = 0;
    _elapsedSeconds = 0;
    _questionStartSecond = 0;
    _answerLocked = false;
    // A move still waiting belongs to the run that ends here.
    ++_moveSerial;
    _moveDueOnResume = false;
}

void GameRun::play()
{
    _phase = Phase::Playing;
    // Only the question's start is set here; the tally and elapsed time carry on from reset().
    _questionStartSecond = _elapsedSeconds;
    startClock();
}

bool GameRun::pause()
{
    if (_phase != Phase::Playing)
        return false;
    stopClock();
    _phase = Phase::Paused;
    return true;
}

bool GameRun::resume()
{
    if (_phase != Phase::Paused)
        return false;
    _phase = Phase::Playing;
    startClock();
    return true;
}

// Reading clears the flag, so a move that came due during a pause is handed out once.
bool GameRun::takeMoveDueOnResume()
{
    return std::exchange(_moveDueOnResume, false);
}

void GameRun::complete()
{
    stopClock();
    // A new number makes any wait still running outdated, so it cannot move a finished run on.
    ++_moveSerial;
    _moveDueOnResume = false;
    _phase = Phase::Completed;
}

void GameRun::quit(std::optional<int> limitSeconds)
{
    reset(limitSeconds);
    _phase = Phase::Idle;
}

void GameRun::startClock()
{
    stopClock();
    if (!_timer) {
        _timer = TimerFactory::instance().createTimer(_owner);
        QObject::connect(_timer, &Timer::timeout, _owner, [this] { tick(); });
    }
    _timer->setSingleShot(false);
    _timer->start(std::chrono::seconds(1));
}

void GameRun::stopClock()
{
    if (_timer)
        _timer->stop();
}

void GameRun::tick()
{
    ++_elapsedSeconds;
    if (!_limitSeconds) {
        _hooks.ticked();
        return;
    }
    // With a limit of 60, 59 ticks bring the remaining time down to 1 and the 60th sets it to 0
    // and calls timeUp. The clock is not stopped here; the hook has to end the run, or the next
    // tick calls timeUp again.
    if (_remainingSeconds > 1) {
        --_remainingSeconds;
        _hooks.ticked();
        return;
    }
    _remainingSeconds = 0;
    _hooks.ticked();
    _hooks.timeUp();
}

void GameRun::score(bool correct, qint64 points, int streak, int bestStreak)
{
    // A penalty cannot take the score below zero: 5 points and -10 give 0.
    _score = std::clamp<qint64>(_score + points, 0, maxScore);
    _streak = streak;
    _bestStreak = bestStreak;
    if (correct)
        ++_correctCount;
    else
        ++_wrongCount;
}

void GameRun::nextQuestion()
{
    _answerLocked = false;
    _questionStartSecond = _elapsedSeconds;
}

int GameRun::secondsOnQuestion() const
{
    return std::max(1, _elapsedSeconds - _questionStartSecond);
}

void GameRun::waitThenMove(int milliseconds)
{
    // Each wait carries its own number: if wait 2 starts before wait 1 ends, wait 1 finds 2 stored
    // and does nothing. The answer must be locked by the time the wait ends, or moveDue() ignores
    // it.
    const quint64 serial = ++_moveSerial;
    _moveDueOnResume = false;
    spawn(waitForMove(QPointer<QObject>(_owner), std::chrono::milliseconds(milliseconds),
                      [this, serial] { moveDue(serial); }));
}

void GameRun::moveDue(quint64 serial)
{
    // Only the latest wait of the current run counts; a time-up or a quit during it wins.
    if (serial != _moveSerial || !_answerLocked)
        return;
    // During a pause the move is only noted, for takeMoveDueOnResume() to hand out; in the other
    // phases it is dropped.
    if (_phase == Phase::Playing)
        _hooks.moveDue();
    else if (_phase == Phase::Paused)
        _moveDueOnResume = true;
}

void GamePages::attach(QObject *page)
{
    // A page attached twice would otherwise get a second connection.
    if (!page || _pages.contains(page))
        return;
    _pages.insert(page);
    // The page is already being destroyed, so its pointer serves only as a key. Once the set is
    // empty the deletion is scheduled, and attaching another page does not call it back.
    QObject::connect(page, &QObject::destroyed, _controller, [this](QObject *gone) {
        _pages.remove(gone);
        if (_pages.isEmpty())
            _controller->deleteLater();
    });
}
