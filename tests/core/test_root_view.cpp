#include "qml_view.h"
#include "core/custom/custom_param.h"
#include "core/init/root_view.h"
#include "core/main_lumora.h"
#include "test_registry.h"

#include <QApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestRootView : public QObject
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
        auto *title = view.find(QStringLiteral("appTitle"));
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), CustomParam::instance().appName());
        QVERIFY(title->property("visible").toBool());
    }

    void entryFillsTheHostWindowAndRejectsBadArguments()
    {
        // The real start-up runs: its folders go below a temporary data root.
        QTemporaryDir root;
        qputenv("BP_DATA_ROOT", root.path().toUtf8());
        QCOMPARE(mainLumora(nullptr, {}), 1);

        QQuickWindow window;
        window.resize(800, 600);
        QCOMPARE(mainLumora(&window, {}), 0);
        // The start-up fills the window with the application root on route "/".
        QTRY_COMPARE(window.contentItem()->childItems().size(), 1);
        QQuickItem *appRoot = window.contentItem()->childItems().first();
        QCOMPARE(appRoot->objectName(), QStringLiteral("appRoot"));
        QTRY_VERIFY(appRoot->findChild<QObject *>(QStringLiteral("splashPage")));
        QCOMPARE(appRoot->width(), 800.0);
        window.resize(640, 480);
        QTRY_COMPARE(appRoot->width(), 640.0);
    }

    // Work left for after the first frame waits until the window has drawn the root, and runs once.
    void afterFirstFrameWorkWaitsForTheFirstFrame()
    {
        int runs = 0;
        RootView::setAfterFirstFrame([&runs] { ++runs; });
        const auto reset = qScopeGuard([] { RootView::setAfterFirstFrame({}); });
        QQuickWindow window;
        window.resize(800, 600);
        RootView view(&window);
        QVERIFY(view.showRoot());
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0); // nothing drawn yet: the window is hidden
        QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
        window.show();
        QTRY_COMPARE(runs, 1);
        window.update();
        QVERIFY(frames.wait());
        QCOMPARE(runs, 1);
    }

    // Several works left for after the first frame (the typesetter's load, the desktop entry) all
    // run once, in the order they were left, and a later set replaces them.
    void severalWorksAfterTheFirstFrameRunOnceInOrder()
    {
        QStringList runs;
        RootView::setAfterFirstFrame([&runs] { runs.append(QStringLiteral("dropped")); });
        RootView::setAfterFirstFrame([&runs] { runs.append(QStringLiteral("first")); });
        RootView::addAfterFirstFrame([&runs] { runs.append(QStringLiteral("second")); });
        RootView::addAfterFirstFrame({});
        const auto reset = qScopeGuard([] { RootView::setAfterFirstFrame({}); });
        QQuickWindow window;
        window.resize(800, 600);
        RootView view(&window);
        QVERIFY(view.showRoot());
        QCoreApplication::processEvents();
        QCOMPARE(runs, QStringList());
        QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
        window.show();
        QTRY_COMPARE(runs, (QStringList { QStringLiteral("first"), QStringLiteral("second") }));
        window.update();
        QVERIFY(frames.wait());
        QCOMPARE(runs, (QStringList { QStringLiteral("first"), QStringLiteral("second") }));
    }

    // The start failed: leaving the fatal-error view ends the program with 1, not 0.
    void quitOnTheFatalErrorViewEndsWithOne()
    {
        QQuickWindow window;
        RootView view(&window);
        QVERIFY(view.showStartupError(QStringLiteral("user database"), QStringLiteral("disk full"), QStringLiteral("/tmp/error_log.txt")));
        QSignalSpy exits(view.engine(), &QQmlEngine::exit);
        QObject *quit = view.item()->findChild<QObject *>(QStringLiteral("startupQuitButton"));
        QVERIFY(quit);
        QMetaObject::invokeMethod(quit, "clicked");
        QCOMPARE(exits.size(), 1);
        QCOMPARE(exits.first().first().toInt(), 1);
    }
};

BP_TEST_MAIN(TestRootView)
#include "test_root_view.moc"
