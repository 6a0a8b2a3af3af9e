#include "content/updates/content_update_checker.h"
#include "core/custom/custom_param.h"
#include "core/dialogs/dialog_service.h"
#include "core/links/url_launcher.h"
#include "core/partners/partner_params.h"
#include "core/platform/share_service.h"
#include "core/routes/router.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "test_registry.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QTest>

#include <memory>

namespace {

// The object a fresh engine gives for the singleton `name` of `module`; null (with the reason
// logged) when the snippet does not load.
QObject *singletonSeenByNewEngine(const QString &module, const QString &name, QString *error)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import QtQml\nimport %1\nQtObject { property QtObject service: %2 }\n")
                          .arg(module, name)
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/qml_singletons_test.qml")));
    const std::unique_ptr<QObject> root(component.create());
    if (!root) {
        *error = component.errorString();
        return nullptr;
    }
    return root->property("service").value<QObject *>();
}

} // namespace

// The QML singletons that C++ reaches too: QML sees the object of instance(), every engine the
// same one, and an engine that goes leaves it alive for C++ and the next engine.
class TestQmlSingletons : public QObject
{
    Q_OBJECT

private slots:
    void qmlSeesTheObjectCppReaches_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QObject *>("service");
        const QString core = QStringLiteral("BrightPath.Core");
        QTest::newRow("Theme") << core << "Theme" << static_cast<QObject *>(&Theme::instance());
        QTest::newRow("Router") << core << "Router" << static_cast<QObject *>(&Router::instance());
        QTest::newRow("DialogService") << core << "DialogService" << static_cast<QObject *>(&DialogService::instance());
        QTest::newRow("MessageService") << core << "MessageService"
                                        << static_cast<QObject *>(&MessageService::instance());
        QTest::newRow("UrlLauncher") << core << "UrlLauncher" << static_cast<QObject *>(&UrlLauncherAll::instance());
        QTest::newRow("ShareService") << core << "ShareService" << static_cast<QObject *>(&ShareService::instance());
        QTest::newRow("CustomParam") << core << "CustomParam" << static_cast<QObject *>(&CustomParam::instance());
        QTest::newRow("UpdateOfferService")
            << "BrightPath.Content"
            << "UpdateOfferService" << static_cast<QObject *>(&UpdateOfferService::instance());
    }

    void qmlSeesTheObjectCppReaches()
    {
        QFETCH(QString, module);
        QFETCH(QString, name);
        QFETCH(QObject *, service);
        const QPointer<QObject> kept(service);
        for (int engine = 0; engine < 2; ++engine) {
            QString error;
            QCOMPARE(singletonSeenByNewEngine(module, name, &error), service);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY2(kept, "the engine deleted the process's service");
        }
    }

    // A service installed in C++ (a test's replacement) is what engines made after it see, and
    // an engine leaves it to its owner.
    void installedServiceReachesLaterEngines()
    {
        QString error;
        auto installed = std::make_unique<CustomParam>(std::nullopt, PartnerParams::instance());
        const QPointer<CustomParam> kept(installed.get());
        CustomParam::setInstance(installed.get());
        const auto restore = qScopeGuard([] { CustomParam::setInstance(nullptr); });
        QObject *seen =
            singletonSeenByNewEngine(QStringLiteral("BrightPath.Core"), QStringLiteral("CustomParam"), &error);
        if (!kept)
            (void)installed.release(); // already gone: not freed twice
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(seen, static_cast<QObject *>(installed.get()));
        QVERIFY2(kept, "the engine deleted the installed service");

        CustomParam::setInstance(nullptr);
        QCOMPARE(singletonSeenByNewEngine(QStringLiteral("BrightPath.Core"), QStringLiteral("CustomParam"), &error),
                 static_cast<QObject *>(&CustomParam::instance()));
        QVERIFY(&CustomParam::instance() != installed.get());
    }
};

BP_TEST_MAIN(TestQmlSingletons)
#include "test_qml_singletons.moc"
