#include "timers.h"

#include "support/errors.h"

#include <QCoreApplication>
#include <QThread>
#include <qcoro/qcorotask.h>

#include <coroutine>

namespace {

class QtTimer final : public Timer
{
public:
    explicit QtTimer(QObject *parent)
        : Timer(parent)
    {
        _timer.setTimerType(Qt::PreciseTimer);
        connect(&_timer, &QTimer::timeout, this, &Timer::timeout);
    }

    void start(std::chrono::milliseconds interval) override { _timer.start(inRange(interval)); }
    void stop() override { _timer.stop(); }
    bool isActive() const override { return _timer.isActive(); }
    void setSingleShot(bool singleShot) override { _timer.setSingleShot(singleShot); }

private:
    QTimer _timer;
};

// Awaits the timer's timeout. When the timer is destroyed first (the application deletes it as
// it quits), the waiting coroutine resumes with OwnerGone, so the chain of awaiting coroutines
// unwinds and frees its frames instead of waiting for ever.
class TimerWait
{
public:
    explicit TimerWait(Timer *timer)
        : _timer(timer)
    {
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        // Queued, like any timer continuation: the coroutine does not run inside the timer's signal.
        _fired = QObject::connect(
            _timer, &Timer::timeout, _timer,
            [this, waiting] {
                QObject::disconnect(_fired);
                QObject::disconnect(_gone);
                waiting.resume();
            },
            Qt::QueuedConnection);
        _gone = QObject::connect(_timer, &QObject::destroyed, [this, waiting] {
            QObject::disconnect(_fired);
            _timerGone = true;
            waiting.resume();
        });
    }

    void await_resume() const
    {
        if (_timerGone)
            throw OwnerGone();
    }

private:
    Timer *_timer;
    QMetaObject::Connection _fired;
    QMetaObject::Connection _gone;
    bool _timerGone = false;
};

}

Timer *QtTimerFactory::createTimer(QObject *parent)
{
    return new QtTimer(parent);
}

TimerFactory &TimerFactory::processDefault()
{
    static QtTimerFactory factory;
    return factory;
}

QCoro::Task<> sleepFor(std::chrono::milliseconds duration)
{
    // The application owns the timer, so a wait still running when the program quits ends there.
    QCoreApplication *app = QCoreApplication::instance();
    QObject *owner = app && app->thread() == QThread::currentThread() ? app : nullptr;
    Timer *timer = TimerFactory::instance().createTimer(owner);
    timer->setSingleShot(true);
    timer->start(duration);
    co_await TimerWait(timer);
    delete timer;
}
