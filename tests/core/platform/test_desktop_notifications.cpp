// Reminders through the desktop's notification service: a private session bus (dbus-daemon) with
// a recording stand-in for org.freedesktop.Notifications, the window raised when the notification
// is chosen, and the in-window message when there is no bus or the service refuses.
#include "app_root.h"
#include "core/platform/local_notifications.h"
#include "core/util/message_service.h"
#include "core/platform/desktop_notifications.h"
#include "qml_items.h"
#include "test_registry.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QQuickItem>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// Records every Notify call; answers with increasing ids, or refuses while told to.
class StandInNotifications : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call
    {
        QString app;
        QString summary;
        QString body;
        QStringList actions;
    };
    QList<Call> calls;
    bool refuse = false;

public slots:
    uint Notify(const QString &app, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &, int)
    {
        if (refuse) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("no notifications now"));
            return 0;
        }
        calls.append({ app, summary, body, actions });
        return uint(calls.size() + 40);
    }
};

// Counts the marker signals that reach the program. A connection hands the program the signals of
// one sender in the order they were sent, so once a marker has arrived the program has handled
// every signal sent before it.
class SignalMarker : public QObject
{
    Q_OBJECT
public:
    static inline const QString kInterface = QStringLiteral("org.brightpath.TestMarker");
    int seen = 0;

public slots:
    void onMarker() { ++seen; }
};

}

class TestDesktopNotifications : public QObject
{
    Q_OBJECT

    QProcess daemon;
    QString address;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed");
        daemon.start(QStringLiteral("dbus-daemon"),
                     { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        QVERIFY(daemon.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(daemon.canReadLine(), 10000);
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        QVERIFY(!address.isEmpty());
    }
    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("program"));
        daemon.terminate();
        daemon.waitForFinished(5000);
    }

    void theServiceGetsTheReminderAndChoosingItRaisesTheWindow()
    {
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("service"));
        QVERIFY(service.isConnected());
        StandInNotifications standIn;
        QVERIFY(service.registerObject(DesktopNotifications::kPath, &standIn, QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(DesktopNotifications::kService));

        QDBusConnection program = QDBusConnection::connectToBus(address, QStringLiteral("program"));
        DesktopNotifications notifications(program);
        int raised = 0;
        int fallbacks = 0;
        QList<std::optional<QString>> opened;
        notifications.setRaise([&raised] { ++raised; });
        notifications.setOpen([&opened](const std::optional<QString> &payload) { opened.append(payload); });
        notifications.setFallback([&fallbacks](const QString &, const QString &) { ++fallbacks; });
        QSignalSpy delivered(&notifications, &DesktopNotifications::delivered);

        notifications.show(QStringLiteral("Lumora practice reminder"),
                           QStringLiteral("It is 19:30: time for your practice session."));
        QTRY_COMPARE(delivered.size(), 1);
        QCOMPARE(standIn.calls.size(), 1);
        QCOMPARE(standIn.calls[0].summary, QStringLiteral("Lumora practice reminder"));
        QCOMPARE(standIn.calls[0].body, QStringLiteral("It is 19:30: time for your practice session."));
        QCOMPARE(standIn.calls[0].actions, (QStringList { "default", "Open" }));
        QVERIFY(!standIn.calls[0].app.isEmpty());
        const uint id = delivered.first().first().toUInt();

        // Another program's notification chosen: nothing; ours: the window comes up.
        auto invoke = [&service](uint which) {
            QDBusMessage signal = QDBusMessage::createSignal(
                DesktopNotifications::kPath, DesktopNotifications::kInterface, QStringLiteral("ActionInvoked"));
            signal << which << QStringLiteral("default");
            QVERIFY(service.send(signal));
        };
        SignalMarker marker;
        QVERIFY(program.connect(QString(), DesktopNotifications::kPath, SignalMarker::kInterface,
                                QStringLiteral("Marker"), &marker, SLOT(onMarker())));
        // The bus routes the marker to us only once it holds our match rule: a call answered over
        // the same connection comes after it.
        QVERIFY(program.interface()->isServiceRegistered(DesktopNotifications::kService));
        invoke(id + 100);
        QVERIFY(service.send(QDBusMessage::createSignal(DesktopNotifications::kPath, SignalMarker::kInterface,
                                                        QStringLiteral("Marker"))));
        QTRY_COMPARE(marker.seen, 1);
        QCOMPARE(raised, 0);
        invoke(id);
        QTRY_COMPARE(raised, 1);
        QCOMPARE(fallbacks, 0);
        // A reminder has no payload: its page is the notifications page.
        QCOMPARE(opened, (QList<std::optional<QString>> { std::nullopt }));

        // A notification with a payload hands that payload on when chosen.
        const QString report = QStringLiteral(R"({"type":"progress_report","start":"2026-12-01","end":"2026-12-07"})");
        notifications.show(QStringLiteral("Your weekly report"), QStringLiteral("See how your week went."), report);
        QTRY_COMPARE(delivered.size(), 2);
        invoke(delivered.last().first().toUInt());
        QTRY_COMPARE(raised, 2);
        QCOMPARE(opened, (QList<std::optional<QString>> { std::nullopt, report }));

        // A refusing service: the in-window message instead.
        standIn.refuse = true;
        notifications.show(QStringLiteral("Lumora practice reminder"),
                           QStringLiteral("It is 07:00: time for your practice session."));
        QTRY_COMPARE(fallbacks, 1);
        service.unregisterService(DesktopNotifications::kService);
        service.unregisterObject(DesktopNotifications::kPath);
    }

    // No service on the bus at all.
    void withoutTheServiceTheMessageShows()
    {
        QDBusConnection program = QDBusConnection::connectToBus(address, QStringLiteral("program"));
        DesktopNotifications notifications(program);
        QSignalSpy fellBack(&notifications, &DesktopNotifications::fellBack);
        notifications.show(QStringLiteral("Reminder"), QStringLiteral("It is 06:00: time for your practice session."));
        QTRY_COMPARE_WITH_TIMEOUT(fellBack.size(), 1, 10000);
        QCOMPARE(MessageService::instance().lastMessage().value(QStringLiteral("message")).toString(),
                 QStringLiteral("It is 06:00: time for your practice session."));
    }

    // Without a bus the in-window "Notification" message shows at once.
    void withoutABusTheMessageShows()
    {
        QDBusConnection nowhere =
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nowhere"));
        QVERIFY(!nowhere.isConnected());
        DesktopNotifications notifications(nowhere);
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        notifications.show(QStringLiteral("Reminder"), QStringLiteral("It is 21:00: time for your practice session."));
        QCOMPARE(messages.size(), 1);
        const QVariantMap message = messages.first().first().toMap();
        QCOMPARE(message.value(QStringLiteral("kind")).toString(), QStringLiteral("global"));
        QCOMPARE(message.value(QStringLiteral("title")).toString(), QStringLiteral("Notification"));
        QCOMPARE(message.value(QStringLiteral("message")).toString(),
                 QStringLiteral("It is 21:00: time for your practice session."));
        QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
    }

    // A reminder shown in the window stays there until the learner dismisses it: the learner may
    // not be looking at the window when it comes.
    void theInWindowReminderStaysUntilDismissed()
    {
        auto view = openAppRoot();
        QVERIFY(view->root());
        QDBusConnection nowhere =
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nowhere"));
        DesktopNotifications notifications(nowhere);
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        notifications.show(QStringLiteral("Reminder"), QStringLiteral("It is 21:00: time for your practice session."));
        QCOMPARE(messages.size(), 1);
        const QVariantMap message = messages.first().first().toMap();
        QCOMPARE(message.value(QStringLiteral("durationMs")).toInt(), 0);
        QCOMPARE(message.value(QStringLiteral("actionText")).toString(), QStringLiteral("Dismiss"));
        QQuickItem *bar = itemNamed(view->root(), QStringLiteral("snackBar"));
        QTRY_VERIFY(bar && bar->isVisible());
        QCOMPARE(itemText(itemNamed(bar, QStringLiteral("snackBarMessage"))),
                 QStringLiteral("It is 21:00: time for your practice session."));
        QVERIFY(clickItem(itemNamed(bar, QStringLiteral("snackBarAction"), ItemVisibility::VisibleOnly)));
        QTRY_VERIFY(!bar->isVisible());
        QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
    }
};

BP_TEST_MAIN(TestDesktopNotifications)
#include "test_desktop_notifications.moc"
