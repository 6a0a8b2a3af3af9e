#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>

class Timer;

// The one-second countdown of a timed exam, on the TimerFactory's timers. start() reports the
// full time at once; every tick counts one second; every 6th tick calls onInterval; when nothing
// is left, onTimeUp runs once, the countdown stops and onTick reports 0. A stopped countdown is
// not restarted by ticks (start() begins a new one).
class ExamTimer : public QObject
{
    Q_OBJECT
public:
    using TickCallback = std::function<void(qint64 remainingSeconds)>;
    using Callback = std::function<void()>;

    ExamTimer(TickCallback onTick, Callback onTimeUp, Callback onInterval, QObject *parent = nullptr);

    // Counts down the given whole seconds.
    void start(qint64 seconds);
    void evaluateTime();
    // Cancels a running countdown and resets it; stopping an inactive one changes nothing.
    void stop();
    // Duration, elapsed and remaining back to 0.
    void reset();

    bool isActive() const;
    // "HH:MM:SS" of whole seconds, each part at least two digits; hours are not limited to 24.
    static QString displayText(qint64 seconds);
    qint64 remaining() const { return _remaining; }

private:
    void tick();

    Timer *_timer = nullptr;
    qint64 _duration = 0;
    qint64 _elapsed = 0;
    qint64 _remaining = 0;
    int _tickCounter = 0;
    TickCallback _onTick;
    Callback _onTimeUp;
    Callback _onInterval;
};
