// A window's held keys: a further press of a key that is down reaches the window as an
// auto-repeat, however the platform marked it, until the key is released.
#include "core/platform/held_keys.h"
#include "test_registry.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>
#include <QWindow>

namespace {

// A window that writes down the presses and the releases it receives: the key's text, "~" after
// a repeat.
class HeldKeyLog : public QWindow
{
public:
    QStringList presses;
    QStringList releases;

protected:
    void keyPressEvent(QKeyEvent *event) override { presses << written(event); }
    void keyReleaseEvent(QKeyEvent *event) override { releases << written(event); }

private:
    static QString written(const QKeyEvent *event)
    {
        return event->text() + (event->isAutoRepeat() ? QStringLiteral("~") : QString());
    }
};

// Events, space-separated: "+a" a press of a, "-a" its release; "*" after one marks it as an
// auto-repeat, as X marks its own repeats; "#n" gives the key's scan code n and "@t" the event's
// time in milliseconds; "out" moves the keys to another window.
void sendHeldKeyEvents(QWindow &window, const QString &events)
{
    for (QString event : events.split(QLatin1Char(' '))) {
        if (event == QLatin1String("out")) {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(&window, &out);
            continue;
        }
        const bool marked = event.endsWith(QLatin1Char('*'));
        if (marked)
            event.chop(1);
        const qsizetype at = event.indexOf(QLatin1Char('@'));
        const quint64 time = at > 0 ? event.mid(at + 1).toULongLong() : 0;
        if (at > 0)
            event.truncate(at);
        const qsizetype hash = event.indexOf(QLatin1Char('#'));
        const quint32 scanCode = hash > 0 ? event.mid(hash + 1).toUInt() : 0;
        const QString text = event.mid(1, 1);
        QKeyEvent key(event.startsWith(QLatin1Char('+')) ? QEvent::KeyPress : QEvent::KeyRelease,
                      QKeySequence::fromString(text.toUpper())[0].key(), Qt::NoModifier, scanCode, 0, 0, text, marked);
        key.setTimestamp(time);
        QCoreApplication::sendEvent(&window, &key);
    }
}

}

class TestHeldKeys : public QObject
{
    Q_OBJECT

private slots:
    // Events as sendHeldKeyEvents writes them.
    void presses_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("received");
        QTest::newRow("plain presses of a held key are repeats") << "+n +n +n -n"
                                                                 << "n n~ n~";
        QTest::newRow("a press after the release acts again") << "+n -n +n +n -n +n -n"
                                                              << "n n n~ n";
        QTest::newRow("two keys held together") << "+a +b +a +b -a +b +a -b +b"
                                                << "a b a~ b~ b~ a b";
        QTest::newRow("X's own repeats: its marked release leaves the key down") << "+n -n* +n* -n* +n* +n -n +n"
                                                                                 << "n n~ n~ n~ n";
        QTest::newRow("a marked press of a key not seen down leaves it up") << "+n* +n -n"
                                                                            << "n~ n";
        QTest::newRow("a digit let go under Shift is released by its scan code") << "+1#10@100 -!#10@200 +1#10@300"
                                                                                 << "1 1";
        QTest::newRow("keys let go in another window are forgotten") << "+n out +n"
                                                                     << "n n";
        QTest::newRow("X's unmarked repeat: a release and a press of one instant")
            << "+n#57@100 -n#57@600 +n#57@600 -n#57@640 +n#57@640 -n#57@900 +n#57@1000"
            << "n n~ n~ n";
        QTest::newRow("made-up keys of one instant are two presses") << "+n@5 -n@5 +n@5"
                                                                     << "n n";
    }
    void presses()
    {
        QFETCH(QString, events);
        QFETCH(QString, received);
        HeldKeyLog window;
        HeldKeys keys;
        keys.setWindow(&window);
        sendHeldKeyEvents(window, events);
        QCOMPARE(window.presses.join(QLatin1Char(' ')), received);
    }

    // The window sees a real key go up once however long it is held: the release of each of X's
    // repeat pairs never reaches it, the last release does, in its place among the other keys.
    void releases_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("received");
        QTest::newRow("X's unmarked pairs") << "+n#57@100 -n#57@600 +n#57@600 -n#57@640 +n#57@640 -n#57@900"
                                            << "n";
        QTest::newRow("a release before another key's press") << "+n#57@100 -n#57@600 +a#38@650 -a#38@700"
                                                              << "n a";
        QTest::newRow("two presses, two releases") << "+n#57@100 -n#57@200 +n#57@300 -n#57@400"
                                                   << "n n";
        QTest::newRow("X's own marked pairs") << "+n#57@100 -n#57@600* +n#57@600* -n#57@900"
                                              << "n";
        QTest::newRow("made-up keys") << "+n -n +n -n"
                                      << "n n";
    }
    void releases()
    {
        QFETCH(QString, events);
        QFETCH(QString, received);
        HeldKeyLog window;
        HeldKeys keys;
        keys.setWindow(&window);
        sendHeldKeyEvents(window, events);
        QTRY_COMPARE(window.releases.join(QLatin1Char(' ')), received);
    }
};

BP_TEST_GUI_MAIN(TestHeldKeys)
#include "test_held_keys.moc"
