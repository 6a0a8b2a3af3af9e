#pragma once

// The stand-in main server on 127.0.0.1 as the application's main server, with an app-wide state
// whose learner is the registered base profile and whose package has exam content 1 (so the home
// shell has its Forum tab). Header only: the tests that include it link main_standin_lib and the
// app core. While it lives the main server base address points at the stand-in, and the user
// database (where the newest stored announcement is read) is a fresh one in a temporary folder.

#include "core/init/app_settings.h"
#include "core/state/app_state.h"
#include "core/util/message_service.h"
#include "main_stand_in.h"
#include "model/learner/user.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "storage/database/db_connection.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class MainServerRig
{
public:
    MainServerRig()
        : database(std::make_unique<DbConnection>(databaseFolder.path()))
    {
        DbConnection::setInstance(database.get());
        QVERIFY(server.start());
        pointAt(server.baseUrl().toString());
        appState.user = learner(Profile::RegisteredBase);
        appState.activeProfile = appState.user;
        appState.package = packageWith({ 1, 5 });
        AppState::setInstance(&appState);
    }
    ~MainServerRig()
    {
        AppState::setInstance(nullptr);
        AppSettings::resetServerOverrides();
        DbConnection::setInstance(nullptr);
    }
    MainServerRig(const MainServerRig &) = delete;
    MainServerRig &operator=(const MainServerRig &) = delete;

    enum class Profile { Other, BaseWithoutId, RegisteredBase };

    // A learner of that kind: another local profile, the base profile before registration, or
    // the registered base profile (server id 501).
    static User learner(Profile profile)
    {
        User user(QStringLiteral("Ngozi Eze"), QStringLiteral("08030000001"), QStringLiteral("ngozi"));
        user.email = QStringLiteral("ngozi@example.com");
        user.isBaseUser = profile != Profile::Other;
        if (profile == Profile::RegisteredBase)
            user.id = 501;
        return user;
    }

    void setLearner(const std::optional<User> &user)
    {
        appState.user = user;
        appState.activeProfile = user;
    }

    static std::shared_ptr<Package> packageWith(std::initializer_list<qint64> examContentIds)
    {
        auto package = std::make_shared<Package>();
        package->id = 1;
        package->name = QStringLiteral("utme");
        package->display_name = QStringLiteral("JAMB UTME");
        for (qint64 id : examContentIds) {
            ExamContent examContent;
            examContent.id = id;
            package->exam_contents.push_back(examContent);
        }
        return package;
    }

    // Points the application's main server at an address.
    static void pointAt(const QString &base)
    {
        AppSettings::resetServerOverrides();
        AppSettings::applyArguments({ QStringLiteral("--main-server"), base });
    }

    // An address on 127.0.0.1 where nothing listens (a refused connection).
    static QString refusedAddress()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1/").arg(port);
    }

    // The body of the one request sent to path, or a failure naming what came.
    QByteArray onlyBody(const QString &path) const
    {
        const QList<QByteArray> bodies = server.bodiesFor(path);
        return bodies.size() == 1 ? bodies.first()
                                  : QByteArray("<%1 requests>").replace("%1", QByteArray::number(bodies.size()));
    }

    // The text of the last message shown (page or global).
    static QString lastMessage()
    {
        return MessageService::instance().lastMessage().value(QStringLiteral("message")).toString();
    }

    QTemporaryDir databaseFolder;
    std::unique_ptr<DbConnection> database;
    MainStandIn server;
    AppState appState;
};
