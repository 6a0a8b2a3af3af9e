#include "qml_view.h"
#include "core/custom/custom_param.h"
#include "shell/start/start_application.h"
#include "test_registry.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

class TestStartApplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The splash page's start-up asks the main server about a tutorial centre: a closed local
        // port answers instead of the real server.
        qputenv("BP_MAIN_SERVER", "http://127.0.0.1:9/");
    }

    void rootViewShowsTheApplicationName()
    {
        QmlView view;
        QVERIFY2(view.load(QString::fromLatin1(kRootViewUrl)), qPrintable(view.errors()));
        // The brand is made beside the page, right after it.
        QTRY_VERIFY(view.find(QStringLiteral("appTitle")));
        auto *title = view.find(QStringLiteral("appTitle"));
        QCOMPARE(title->property("text").toString(), CustomParam::instance().appName());
        QVERIFY(title->property("visible").toBool());
    }

    void entryFillsTheHostWindowAndRejectsBadArguments()
    {
        // The real start-up runs: its folders go below a temporary data root.
        QTemporaryDir root;
        qputenv("BP_DATA_ROOT", root.path().toUtf8());
        QCOMPARE(startApplication(nullptr, {}), 1);

        QQuickWindow window;
        window.resize(800, 600);
        QCOMPARE(startApplication(&window, {}), 0);
        // The start-up fills the window with the application root on route "/".
        QTRY_COMPARE(window.contentItem()->childItems().size(), 1);
        QQuickItem *appRoot = window.contentItem()->childItems().first();
        QCOMPARE(appRoot->objectName(), QStringLiteral("appRoot"));
        QTRY_VERIFY(appRoot->findChild<QObject *>(QStringLiteral("splashPage")));
        QCOMPARE(appRoot->width(), 800.0);
        window.resize(640, 480);
        QTRY_COMPARE(appRoot->width(), 640.0);
    }
};

BP_TEST_MAIN(TestStartApplication)
#include "test_start_application.moc"
