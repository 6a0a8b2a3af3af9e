#include "await_task.h"
#include "core/state/app_state.h"
#include "core/users/user_profile_service.h"
#include "core_waits.h"
#include "main_stand_in.h"
#include "model/learner/setting.h"
#include "shell/start/start_application.h"
#include "storage/prefs/pref_service.h"
#include "test_registry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString registerRoute = QStringLiteral("/api/offline-app/register");

// Whether the window holds the application root with its first page.
bool showsTheRoot(QQuickWindow &window)
{
    const QList<QQuickItem *> children = window.contentItem()->childItems();
    return children.size() == 1 && children.first()->objectName() == QLatin1String("appRoot")
        && children.first()->findChild<QObject *>(QStringLiteral("splashPage"));
}

}

// The program's own start (assembly and start-up steps) on a fresh data root, with the main server
// on the stand-in: the learner's base profile registers once, and a later start sends nothing more.
class TestStartRegistration : public QObject
{
    Q_OBJECT

    QTemporaryDir _root;
    MainStandIn _server;

    QStringList arguments() const { return { QStringLiteral("--main-server"), _server.baseUrl().toString() }; }

private slots:
    void initTestCase()
    {
        QVERIFY(_root.isValid());
        qputenv("BP_DATA_ROOT", _root.path().toUtf8());
        QVERIFY(_server.start());
    }

    void theFirstStartRegistersTheBaseProfileAndALaterStartDoesNot()
    {
        QQuickWindow first;
        first.resize(800, 600);
        QCOMPARE(startApplication(&first, arguments()), 0);
        QTRY_VERIFY_WITH_TIMEOUT(showsTheRoot(first), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(_server.bodiesFor(registerRoute).size(), 1, 30000);

        // The stored base profile and this device's key, as the start made them.
        const QList<User> profiles = awaitTask(UserProfileService::instance().getProfiles());
        QCOMPARE(profiles.size(), 1);
        const User base = profiles.first();
        QVERIFY(base.isBaseUser);
        const std::shared_ptr<Setting> setting = awaitTask(PrefService::instance().setting());
        QVERIFY(setting && !setting->unique_key.isEmpty());
        const QJsonObject sent = QJsonDocument::fromJson(_server.bodiesFor(registerRoute).first()).object();
        QVERIFY(sent.value(QStringLiteral("id")).isNull());
        QCOMPARE(sent.value(QStringLiteral("name")).toString(), base.name);
        QCOMPARE(sent.value(QStringLiteral("phone")).toString(), base.phone);
        QCOMPARE(sent.value(QStringLiteral("email")).toString(), base.email.value_or(QString()));
        QCOMPARE(sent.value(QStringLiteral("unique_key")).toString(), setting->unique_key);

        // The server's id lands on the stored profile and on the app-wide learner.
        QTRY_VERIFY_WITH_TIMEOUT(AppState::instance().user && AppState::instance().user->id, 30000);
        const qint64 serverId = *AppState::instance().user->id;
        QCOMPARE(awaitTask(UserProfileService::instance().getProfiles()).first().id, std::optional<qint64>(serverId));

        // A later start reads the stored id: nothing more is sent.
        QQuickWindow later;
        later.resize(800, 600);
        QCOMPARE(startApplication(&later, arguments()), 0);
        QTRY_VERIFY_WITH_TIMEOUT(showsTheRoot(later), 60000);
        QCOMPARE(AppState::instance().user->id, std::optional<qint64>(serverId));
        QVERIFY(probeServer(_server));
        QCOMPARE(_server.bodiesFor(registerRoute).size(), 1);
    }
};

BP_TEST_MAIN(TestStartRegistration)
#include "test_start_registration.moc"
