#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Timer;

// The 3-2-1 countdown before a timed game: "3" at start, then every 800 ms "2", "1" and "Go!";
// the first tick after "Go!" stops it and emits finished(). Runs on the timer factory.
class GameCountdown : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString step READ step NOTIFY stepChanged)
    // What a screen reader says for the step: "Start" for "Go!".
    Q_PROPERTY(QString accessibleStep READ accessibleStep NOTIFY stepChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY finished)

public:
    explicit GameCountdown(QObject *parent = nullptr);

    QString step() const;
    QString accessibleStep() const;
    bool isRunning() const;
    bool isFinished() const { return _finished; }

    static constexpr int intervalMs = 800;

    // Starts from "3" (again, when it ran before).
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();

signals:
    void stepChanged();
    void runningChanged();
    void finished();

private:
    void tick();

    Timer *_timer = nullptr;
    int _index = 0;
    bool _finished = false;
};
