#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QKeyEvent;

// Remembers which keys are down in a window and delivers a further press of a key that is down
// (before its release) as an auto-repeat, whether or not the platform marked it as one: a held
// key may arrive as a run of plain presses, or under X as release and press pairs of one instant
// (Qt marks a pair only when the press is already waiting as it reads the release). The release of
// such a pair, marked or not, never reaches the window (an unmarked one is held back a moment and
// dropped when its press follows), so that a control acting on a key's release (a focused button
// under Space) sees the key go up once. With it in place, a key handler of the window tells the
// first press of a key from its repeats by the event's isAutoRepeat alone, so that a held key acts
// once (the exam's letters, the calculator's keys, the games' keys), while controls that act on
// every press (text fields, scrolling) still repeat. The application root watches its window with
// one (HeldKeys { window: root.Window.window }).
class HeldKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    explicit HeldKeys(QObject *parent = nullptr);

    QWindow *window() const { return _window; }
    void setWindow(QWindow *window);

signals:
    void windowChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The press as an auto-repeat, sent to the window in its place.
    void deliverAsRepeat(QKeyEvent &press);
    // Sends the release held back, if any, to the window.
    void deliverHeldRelease();
    static quint64 identity(const QKeyEvent &event);

    QPointer<QWindow> _window;
    QSet<quint64> _down;
    // When each key was last let go (its timestamp), for X's repeat pairs.
    QHash<quint64, quint64> _releasedAt;
    // A release of a real key (one with a scan code), until its moment has passed without a press.
    std::unique_ptr<QKeyEvent> _heldRelease;
    QTimer _releaseWait;
    // While the filter sends an event of its own to the window.
    bool _sending = false;
};
