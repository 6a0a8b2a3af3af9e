#pragma once

#include "support/clock.h"
#include "support/timers.h"

#include <QList>
#include <QPointer>

#include <chrono>

// A clock that stands still until told to move. Installs itself while it lives.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0)));
    ~FakeClock() override;

    QDateTime now() const override { return _now; }
    void set(const QDateTime &now) { _now = now; }
    void advance(std::chrono::milliseconds by) { _now = _now.addMSecs(by.count()); }

private:
    QDateTime _now;
};

// Timers that fire only when the test advances time. Installs itself while it lives; advances the
// FakeClock as well when one is given.
class FakeTimerFactory final : public TimerFactory
{
public:
    explicit FakeTimerFactory(FakeClock *clock = nullptr);
    ~FakeTimerFactory() override;

    Timer *createTimer(QObject *parent) override;

    // Moves fake time forward, firing every due timer in deadline order (periodic ones repeatedly).
    void advance(std::chrono::milliseconds by);
    std::chrono::milliseconds elapsed() const { return _elapsed; }
    int activeTimers() const;

private:
    class FakeTimer;
    FakeClock *_clock;
    std::chrono::milliseconds _elapsed { 0 };
    QList<QPointer<FakeTimer>> _timers;
};
