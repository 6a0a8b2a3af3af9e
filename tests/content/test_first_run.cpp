// A first run without configured servers: the built-in server addresses are placeholders under the
// reserved example domains, so the registration, the tutorial-centre check and the catalogue request
// are skipped (nothing is looked up or sent) and each server is named once in the log. Real addresses behave as before.
#include "await_task.h"
#include "core_waits.h"
#include "stand_in_server.h"
#include "content/packages/retrieve_packages.h"
#include "core/custom/customization_handler.h"
#include "core/init/app_settings.h"
#include "core/network/network_request.h"
#include "core/partners/partner_params.h"
#include "core/state/app_state.h"
#include "core/users/register_user_details.h"
#include "model/json/json_fields.h"
#include "model/packages/package.h"
#include "storage/boxes/box_store.h"
#include "storage/packages/package_service.h"
#include "storage/prefs/pref_service.h"
#include "model/packages/package_stores.h"
#include "storage/storage_install.h"
#include "test_registry.h"

#include <QNetworkProxy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Where the test's own last request goes.
const QString firstRunProbePath = QStringLiteral("/probe");

QStringList captured;
QtMessageHandler previousHandler = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("No ")) && message.contains(QLatin1String("server is configured")))
        captured << message;
    else if (previousHandler)
        previousHandler(type, context, message);
}

Package packageNamed(qint64 id)
{
    return Package::fromJson(
        parseJson(QStringLiteral(R"({"id":%1,"name":"p","identifier":"W","has_theory":false,"display_name":"P",
        "year_version":"2024","exam_contents":[]})")
                      .arg(id)
                      .toUtf8()));
}

}

class TestFirstRun : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    std::unique_ptr<BoxStore> _store;
    std::unique_ptr<PackageService> _service;
    std::unique_ptr<PrefService> _prefs;
    StandInServer _server;
    // Stands in for the whole network: every connection that would leave the machine goes to it
    // (an HTTP proxy is asked for every address, by name, so not even a look-up is made here).
    QTcpServer _outside;
    int _outsideConnections = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(_dir.isValid());
        PartnerParams::_partner = QStringLiteral("brightpath");
        QVERIFY(_server.start());
        _server.on(QStringLiteral("/api/offline-app/register"),
                   StandInServer::Reply::json(R"({"message":"closed"})", 503));
        _server.on(QStringLiteral("/api/contents/packages"), StandInServer::Reply::json("[]"));
        _server.on(QStringLiteral("/api/offline-app/center-details"),
                   StandInServer::Reply::json(R"({"message":"closed"})", 503));
        QVERIFY(_outside.listen(QHostAddress::LocalHost, 0));
        connect(&_outside, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = _outside.nextPendingConnection()) {
                ++_outsideConnections;
                socket->close();
                socket->deleteLater();
            }
        });
        PackageService::registerTypes();
    }

    void init()
    {
        static int run = 0;
        _store = std::make_unique<BoxStore>();
        _store->init(_dir.filePath(QStringLiteral("boxes%1").arg(++run)));
        BoxStore::setInstance(_store.get());
        _service = std::make_unique<PackageService>();
        _service->setDefaultCatalogue(
            []() -> QCoro::Task<std::vector<Package>> { co_return std::vector<Package> { packageNamed(4) }; });
        PackageService::setInstance(_service.get());
        _prefs = std::make_unique<PrefService>();
        PrefService::setInstance(_prefs.get());
        installStorage();
        awaitTask(_prefs->init());
        _server.clearRequests();
        _outsideConnections = 0;
        captured.clear();
    }

    void cleanup()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        qunsetenv("BP_MAIN_SERVER");
        qunsetenv("BP_CONTENT_SERVER");
        AppSettings::resetServerOverrides();
        PackageStores::setInstance(nullptr);
        PrefService::setInstance(nullptr);
        _prefs.reset();
        PackageService::setInstance(nullptr);
        _service.reset();
        BoxStore::setInstance(nullptr);
        _store.reset();
    }

    void serversOnlyWhenConfigured_data()
    {
        QTest::addColumn<QString>("main"); // "" built-in, "stand-in", or an address
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("requests"); // what the stand-in receives, in order
        QTest::addColumn<QStringList>("said");     // which servers the log names as not configured

        const QString registration = QStringLiteral("POST /api/offline-app/register");
        const QString catalogue = QStringLiteral("GET /api/contents/packages");
        const QString centre = QStringLiteral("POST /api/offline-app/center-details");
        QTest::newRow("built-in addresses") << ""
                                            << "" << QStringList {} << QStringList { "main", "content" };
        QTest::newRow("reserved example.com and .org")
            << "https://api.example.com/"
            << "https://cdn.example.org" << QStringList {} << QStringList { "main", "content" };
        QTest::newRow("reserved .example, by option")
            << "option:https://api.tutor.example/"
            << "option:https://example/" << QStringList {} << QStringList { "main", "content" };
        QTest::newRow("real addresses") << "stand-in"
                                        << "stand-in" << QStringList { registration, centre, catalogue,
                                                                       registration, centre, catalogue }
                                        << QStringList {};
        QTest::newRow("real main server only")
            << "stand-in"
            << "" << QStringList { registration, centre, registration, centre } << QStringList { "content" };
        QTest::newRow("real content server by option")
            << ""
            << "option:stand-in" << QStringList { catalogue, catalogue } << QStringList { "main" };
    }

    void serversOnlyWhenConfigured()
    {
        QFETCH(QString, main);
        QFETCH(QString, content);
        QFETCH(QStringList, requests);
        QFETCH(QStringList, said);

        QStringList options;
        const auto configure = [&](const QString &value, const char *variable, const QString &option) {
            QString address = value;
            const bool byOption = address.startsWith(QLatin1String("option:"));
            if (byOption)
                address = address.mid(7);
            if (address == QLatin1String("stand-in"))
                address = _server.url(QStringLiteral("/")).toString();
            if (address.isEmpty())
                qunsetenv(variable);
            else if (byOption)
                options << option << address;
            else
                qputenv(variable, address.toUtf8());
        };
        configure(main, "BP_MAIN_SERVER", QStringLiteral("--main-server"));
        configure(content, "BP_CONTENT_SERVER", QStringLiteral("--content-server"));
        AppSettings::resetServerOverrides();
        AppSettings::applyArguments(options);
        if (requests.isEmpty())
            QNetworkProxy::setApplicationProxy(
                QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), _outside.serverPort()));

        previousHandler = qInstallMessageHandler(&capture);
        AppSettings::noteUnconfiguredServers(); // as the start-up does
        User base(QStringLiteral("Ada"), QStringLiteral("08000000000"), QStringLiteral("ada"));
        base.isBaseUser = true;
        AppState appState;
        std::vector<std::shared_ptr<Package>> packages;
        for (int round = 0; round < 2; ++round) {
            awaitTask(RegisterUserDetails::run(base, appState));
            awaitTask(CustomizationHandler::checkForCustomization());
            packages = awaitTask(RetrievePackages().run());
        }
        // Anything sent late would reach one of the listeners: a request of the test's own through
        // the program's client, answered, comes after whatever the runs had started to send.
        QVERIFY(probeServer(_server, firstRunProbePath));
        qInstallMessageHandler(previousHandler);

        QStringList received;
        for (const auto &request : _server.requests()) {
            if (request.path != firstRunProbePath)
                received << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
        }
        QCOMPARE(received, requests);
        QCOMPARE(_outsideConnections, 0);
        QStringList named;
        for (const QString &message : captured)
            named << message.section(QLatin1Char(' '), 1, 1);
        QCOMPARE(named, said);
        // Without a content server the stored packages are the answer.
        if (!requests.contains(QStringLiteral("GET /api/contents/packages"))) {
            QCOMPARE(packages.size(), std::size_t(1));
            QCOMPARE(packages.front()->id, 4);
        }
    }
};

BP_TEST_MAIN(TestFirstRun)
#include "test_first_run.moc"
