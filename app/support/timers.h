#pragma once

#include "support/replaceable.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <qcoro/qcorofwd.h>

#include <algorithm>
#include <chrono>

// A one-shot or periodic timer made by the TimerFactory, so that tests can drive time by hand.
class Timer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The longest interval a timer runs (Qt counts milliseconds in an int, about 24.8 days).
    static constexpr std::chrono::milliseconds longestInterval { 0x7fffffff };
    // The interval clamped to what a timer runs: no less than 0, no more than longestInterval.
    // A timer started with a longer interval fires after longestInterval.
    static std::chrono::milliseconds inRange(std::chrono::milliseconds interval)
    {
        return std::clamp(interval, std::chrono::milliseconds(0), longestInterval);
    }

    // Starts the timer with the interval clamped into range (inRange).
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual void setSingleShot(bool singleShot) = 0;

signals:
    void timeout();
};

class TimerFactory : public Replaceable<TimerFactory>
{
    friend Replaceable<TimerFactory>;
    // What instance() gives while nothing is installed.
    static TimerFactory &processDefault();

public:
    virtual ~TimerFactory() = default;

    // The timer belongs to parent (Qt ownership); it starts stopped and periodic.
    virtual Timer *createTimer(QObject *parent) = 0;
};

// Real timers on the event loop.
class QtTimerFactory final : public TimerFactory
{
public:
    Timer *createTimer(QObject *parent) override;
};

// Completes after the given time, measured by the installed timer factory. Its timer is a child of
// the application: when the application deletes it first (it quits), the wait ends with OwnerGone.
QCoro::Task<void> sleepFor(std::chrono::milliseconds duration);
