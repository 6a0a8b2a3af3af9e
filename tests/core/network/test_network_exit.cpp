// The process-wide network access goes while the application object still stands: its thread
// delivers events through that object, and one delivered after the object had begun to go
// crashed the process on its way out, after every test had passed.
#include "await_task.h"
#include "stand_in_server.h"
#include "test_registry.h"

#include "core/network/network_request.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTest>

class TestNetworkExit : public QObject
{
    Q_OBJECT

private slots:
    // The application of its own is made and destroyed here, after a request that started the
    // access's thread.
    void accessGoesWhileTheApplicationStands()
    {
        bool gone = false;
        bool applicationStood = false;
        {
            int argc = 1;
            char program[] = "tests_core";
            char *argv[] = { program, nullptr };
            QCoreApplication app(argc, argv);
            {
                StandInServer server;
                QVERIFY(server.start());
                server.on(QStringLiteral("/ping"), StandInServer::Reply::json(R"({"ok":true})"));
                const ServerResult<PlainAnswer> result =
                    awaitTask(NetworkRequest::getFor<PlainAnswer>(server.url(QStringLiteral("/ping")).toString()));
                QVERIFY(result.ok());
            }
            QObject::connect(&NetworkRequest::accessManager(), &QObject::destroyed, [&gone, &applicationStood] {
                gone = true;
                applicationStood = QCoreApplication::instance() != nullptr;
            });
        }
        QVERIFY(gone);
        QVERIFY(applicationStood);
    }
};

BP_TEST_APPLESS_MAIN(TestNetworkExit)
#include "test_network_exit.moc"
