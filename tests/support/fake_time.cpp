/*
 * Runs timers on a time that moves only in FakeTimerFactory::advance. The factory hands out timers
 * that note a deadline on its own elapsed time; advance picks the earliest due one, moves the time
 * and the clock to it and emits its timeout, until none is due.
 */
#include "fake_time.h"

#include <QCoreApplication>

class FakeTimerFactory::FakeTimer final : public Timer
{
public:
    FakeTimer(FakeTimerFactory *factory, QObject *parent)
        : Timer(parent)
        , _factory(factory)
    {
    }

    void start(std::chrono::milliseconds interval) override
    {
        _interval = inRange(interval);
        _deadline = _factory->_elapsed + _interval;
        _active = true;
    }
    void stop() override { _active = false; }
    bool isActive() const override { return _active; }
    void setSingleShot(bool singleShot) override { _singleShot = singleShot; }

    FakeTimerFactory *_factory;
    std::chrono::milliseconds _interval { 0 };
    std::chrono::milliseconds _deadline { 0 };
    bool _active = false;
    bool _singleShot = false;
};

FakeClock::FakeClock(QDateTime start)
    : _now(std::move(start))
{
    Clock::setInstance(this);
}

FakeClock::~FakeClock()
{
    // A fake installed after this one stays in place when this one goes.
    if (&Clock::instance() == this)
        Clock::setInstance(nullptr);
}

FakeTimerFactory::FakeTimerFactory(FakeClock *clock)
    : _clock(clock)
{
    TimerFactory::setInstance(this);
}

FakeTimerFactory::~FakeTimerFactory()
{
    if (&TimerFactory::instance() == this)
        TimerFactory::setInstance(nullptr);
}

Timer *FakeTimerFactory::createTimer(QObject *parent)
{
    auto *timer = new FakeTimer(this, parent);
    _timers.append(timer);
    return timer;
}

int FakeTimerFactory::activeTimers() const
{
    int count = 0;
    for (const auto &timer : _timers)
        count += (timer && timer->_active) ? 1 : 0;
    return count;
}

void FakeTimerFactory::advance(std::chrono::milliseconds by)
{
    const auto target = _elapsed + by;
    for (;;) {
        FakeTimer *next = nullptr;
        for (const auto &timer : _timers) {
            // With equal deadlines the timer created first fires first, as only a strictly earlier
            // one replaces it.
            if (timer && timer->_active && timer->_deadline <= target && (!next || timer->_deadline < next->_deadline))
                next = timer;
        }
        if (!next)
            break;
        if (_clock)
            _clock->advance(next->_deadline - _elapsed);
        _elapsed = next->_deadline;
        // Settled before the timeout, so that a start() or stop() made in its handler has the last
        // word. A periodic interval of 0 moves on by 1 ms, or the loop would never end.
        if (next->_singleShot)
            next->_active = false;
        else
            next->_deadline += std::max(next->_interval, std::chrono::milliseconds(1));
        QPointer<FakeTimer> alive(next);
        emit next->timeout();
        // Let continuations queued by the timeout run before the next timer fires.
        QCoreApplication::sendPostedEvents();
        Q_UNUSED(alive);
    }
    // The rest after the last firing: with a 400 ms periodic timer, advance(1000) from 0 fires at
    // 400 and 800, then moves 200 more.
    if (_clock)
        _clock->advance(target - _elapsed);
    _elapsed = target;
    _timers.removeAll(QPointer<FakeTimer>());
}
