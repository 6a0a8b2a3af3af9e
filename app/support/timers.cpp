#include "timers.h"

#include <qcoro/qcorosignal.h>

#include <memory>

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

    void start(std::chrono::milliseconds interval) override { _timer.start(interval); }
    void stop() override { _timer.stop(); }
    bool isActive() const override { return _timer.isActive(); }
    void setSingleShot(bool singleShot) override { _timer.setSingleShot(singleShot); }

private:
    QTimer _timer;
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
    std::unique_ptr<Timer> timer(TimerFactory::instance().createTimer(nullptr));
    timer->setSingleShot(true);
    timer->start(duration);
    co_await qCoro(timer.get(), &Timer::timeout);
}
