#include "qml_view.h"
#include "core/custom/custom_param.h"
#include "core/init/root_view.h"
#include "test_registry.h"

#include <QApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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

    // The work waits for what the first frame itself set off: a picture taken at once on the first
    // frame (as the host takes its screenshot) is taken before the work starts.
    void afterFirstFrameWorkComesAfterTheFramesOwnFollowUps()
    {
        QStringList order;
        RootView::setAfterFirstFrame([&order] { order.append(QStringLiteral("work")); });
        const auto reset = qScopeGuard([] { RootView::setAfterFirstFrame({}); });
        QQuickWindow window;
        window.resize(800, 600);
        connect(
            &window, &QQuickWindow::frameSwapped, &window,
            [&window, &order] {
                QTimer::singleShot(0, &window, [&order] { order.append(QStringLiteral("picture")); });
            },
            Qt::SingleShotConnection);
        RootView view(&window);
        QVERIFY(view.showRoot());
        window.show();
        QTRY_COMPARE(order, (QStringList { QStringLiteral("picture"), QStringLiteral("work") }));
    }

    // Preparing compiles the root and its first page without showing anything; the root then shows
    // with its first page as it does unprepared, also when it is shown before the preparation ends.
    void theRootShowsTheSameWhetherPrepared_data()
    {
        QTest::addColumn<bool>("prepare");
        QTest::addColumn<bool>("waitForPreparation");
        QTest::newRow("not prepared") << false << false;
        QTest::newRow("prepared") << true << true;
        QTest::newRow("shown while preparing") << true << false;
    }
    void theRootShowsTheSameWhetherPrepared()
    {
        QFETCH(bool, prepare);
        QFETCH(bool, waitForPreparation);
        QQuickWindow window;
        window.resize(800, 600);
        RootView view(&window);
        QSignalSpy prepared(&view, &RootView::prepared);
        if (prepare)
            view.prepareRoot();
        if (waitForPreparation) {
            QTRY_VERIFY(view.isRootPrepared());
            QCOMPARE(prepared.size(), 1);
        }
        QVERIFY(!view.item());
        QVERIFY(window.contentItem()->childItems().isEmpty());

        QVERIFY(view.showRoot());
        QVERIFY(view.item());
        QCOMPARE(view.item()->objectName(), QStringLiteral("appRoot"));
        QCOMPARE(view.item()->property("stackDepth").toInt(), 1);
        QVERIFY(view.item()->findChild<QObject *>(QStringLiteral("splashPage")));
        QCOMPARE(window.contentItem()->childItems(), QList<QQuickItem *> { view.item() });
    }

    // The start failed: leaving the fatal-error view ends the program with 1, not 0.
    void quitOnTheFatalErrorViewEndsWithOne()
    {
        QQuickWindow window;
        RootView view(&window);
        QVERIFY(view.showStartupError(QStringLiteral("user database"), QStringLiteral("disk full"),
                                      QStringLiteral("/tmp/error_log.txt")));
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
