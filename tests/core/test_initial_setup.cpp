/*
 * Tests the start-up sequence, first with fake steps and at the end with the default ones.
 * recordingSteps() builds steps that log their names into a list; the tests hand them to
 * InitialSetup directly or through initMain(), drive the coroutines to their end with awaitTask(),
 * and then check the list or the item tree of the RootView. All tests share one temporary data
 * root, which initTestCase() has to put in place before any folder, log or preference file is
 * used.
 */
#include "await_task.h"
#include "core/init/error_log.h"
#include "core/init/init_main.h"
#include "core/init/initial_setup.h"
#include "core/init/root_view.h"
#include "core/platform/platform_folders.h"
#include "support/errors.h"
#include "test_registry.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <chrono>

namespace {

// Fake steps that record their names; the step named failAt throws.
InitialSetup::Steps recordingSteps(QStringList *calls, const QString &failAt = {})
{
    // The name is added before the check that throws, so a failing step is still the last entry in
    // the list. co_return makes even this short body a coroutine, so the exception travels inside
    // the task to whoever awaits it. The list is held by pointer and must outlive the steps.
    const auto step = [calls, failAt](QString name) -> InitialSetup::Action {
        return [calls, failAt, name]() -> QCoro::Task<> {
            calls->append(name);
            if (name == failAt)
                throw StateError(QStringLiteral("Preference box is unreadable"));
            co_return;
        };
    };
    InitialSetup::Steps s;
    s.registerError = step("registerError");
    s.installHttpOverrides = step("installHttpOverrides");
    s.loadTimeZones = step("loadTimeZones");
    s.initDatabase = step("initDatabase");
    s.initPreferences = step("initPreferences");
    s.ensureDefaultProfile = step("ensureDefaultProfile");
    s.initActiveUser = step("initActiveUser");
    s.initBackgroundApps = step("initBackgroundApps");
    s.initEntryData = step("initEntryData");
    s.initContentFolders = step("initContentFolders");
    return s;
}

}

class TestInitialSetup : public QObject
{
    Q_OBJECT

    QTemporaryDir _root;

private slots:
    // Qt Test runs this once, before the first test function. The style has to be set before any
    // QML that imports Qt Quick Controls is loaded, since it can't be changed after that.
    void initTestCase()
    {
        QVERIFY(_root.isValid());
        qputenv("BP_DATA_ROOT", _root.path().toUtf8());
        QVERIFY(PlatformFolders::applyDataRoot());
        QQuickStyle::setStyle(QStringLiteral("Material"));
    }

    void foldersLieBelowTheDataRoot()
    {
        QVERIFY2(PlatformFolders::documents().startsWith(_root.path()), qPrintable(PlatformFolders::documents()));
        QVERIFY2(PlatformFolders::applicationSupport().startsWith(_root.path()),
                 qPrintable(PlatformFolders::applicationSupport()));
        QVERIFY(ErrorLog::instance().path().startsWith(_root.path() + QStringLiteral("/documents/")));
    }

    void runsTheStepsInOrder_data()
    {
        QTest::addColumn<bool>("background");
        QTest::addColumn<QStringList>("expected");
        // The seven steps both rows share. The first row expects ten names in all, the second
        // nine, because init(false) leaves out just initBackgroundApps.
        const QStringList head { "registerError",   "installHttpOverrides", "loadTimeZones", "initDatabase",
                                 "initPreferences", "ensureDefaultProfile", "initActiveUser" };
        QTest::newRow("with background tasks")
            << true << head + QStringList { "initBackgroundApps", "initEntryData", "initContentFolders" };
        QTest::newRow("from the push-message handler")
            << false << head + QStringList { "initEntryData", "initContentFolders" };
    }

    void runsTheStepsInOrder()
    {
        QFETCH(bool, background);
        QFETCH(QStringList, expected);
        QStringList calls;
        InitialSetup setup(recordingSteps(&calls));
        awaitTask(setup.init(background));
        QCOMPARE(calls, expected);
    }

    void aFailingPreferenceStepStopsTheStartUpAndShowsTheFatalErrorView()
    {
        // Entries left from before would spoil the count of exactly one entry at the end of this
        // test.
        QFile::remove(ErrorLog::instance().path());
        QStringList calls;
        QQuickWindow window;
        window.resize(800, 600);
        RootView view(&window);
        const bool started =
            awaitTask(initMain(view, InitialSetup(recordingSteps(&calls, QStringLiteral("initPreferences")))));
        QVERIFY(!started);
        QCOMPARE(calls.last(), QStringLiteral("initPreferences"));
        // initPreferences is the fifth step, so five names prove that nothing after it ran.
        QCOMPARE(calls.size(), 5);

        QVERIFY(view.item());
        QCOMPARE(view.item()->objectName(), QStringLiteral("startupErrorView"));
        auto *text = view.item()->findChild<QObject *>(QStringLiteral("startupErrorText"));
        QVERIFY(text);
        // The text joins a label for the step, "preferences" and not the field name
        // initPreferences, with the message of the thrown StateError.
        QVERIFY2(
            text->property("text").toString().contains(QStringLiteral("preferences: Preference box is unreadable")),
            qPrintable(text->property("text").toString()));
        auto *logPath = view.item()->findChild<QObject *>(QStringLiteral("startupErrorLogPath"));
        QVERIFY(logPath->property("text").toString().contains(ErrorLog::instance().path()));
        QVERIFY(view.item()->findChild<QObject *>(QStringLiteral("startupQuitButton")));

        QVERIFY(ErrorLog::instance().flush());
        QFile log(ErrorLog::instance().path());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString entries = QString::fromUtf8(log.readAll());
        // The hyphen in "Start-up" has no spaces around it, so the separator before the message is
        // the only match in one entry; a second entry would raise the count.
        QCOMPARE(entries.count(QStringLiteral(" - ")), 1);
        QVERIFY2(
            entries.contains(QStringLiteral(" - Start-up step \"preferences\" failed: Preference box is unreadable\n")),
            qPrintable(entries));
    }

    // The first view compiles while the start-up steps wait for their stores: the last step finds
    // the root and its first page compiled, and nothing shown yet.
    void theFirstViewCompilesWhileTheStepsRun()
    {
        QStringList calls;
        InitialSetup::Steps steps = recordingSteps(&calls);
        QQuickWindow window;
        window.resize(800, 600);
        RootView view(&window);
        // Both flags start with the value the test rejects, so it also fails if the step never
        // runs.
        bool preparedInStep = false;
        bool shownInStep = true;
        steps.initContentFolders = [&view, &preparedInStep, &shownInStep]() -> QCoro::Task<> {
            // The signal is awaited only if the root isn't ready yet, as an emission already past
            // would not be seen. The 30 seconds lie within the 60 of the outer wait, so after a
            // timeout the step still ends and the flag read next reports the failure.
            if (!view.isRootPrepared())
                co_await qCoro(&view, &RootView::prepared, std::chrono::seconds(30));
            preparedInStep = view.isRootPrepared();
            shownInStep = view.item() != nullptr;
        };
        QVERIFY(awaitTask(initMain(view, InitialSetup(steps)), std::chrono::seconds(60)));
        QVERIFY(preparedInStep);
        QVERIFY(!shownInStep);
        QVERIFY(view.item());
        QCOMPARE(view.item()->objectName(), QStringLiteral("appRoot"));
        // The splash page may be created after the root itself, so this polls with the event loop
        // running instead of checking once.
        QTRY_VERIFY(view.item()->findChild<QObject *>(QStringLiteral("splashPage")));
    }

    void theRealStartUpWritesDefaultSettingsAndShowsTheRoot()
    {
        QQuickWindow window;
        window.resize(800, 600);
        RootView view(&window);
        // With no second argument initMain() uses its own default setup, not recorded steps, which
        // is why a preference file can be expected on disk below.
        QVERIFY(awaitTask(initMain(view)));
        QVERIFY(view.item());
        QCOMPARE(view.item()->objectName(), QStringLiteral("appRoot"));
        QTRY_VERIFY(view.item()->findChild<QObject *>(QStringLiteral("splashPage")));
        QVERIFY(QFile::exists(PlatformFolders::editionFolder() + QStringLiteral("/prefs.box")));
    }
};

BP_TEST_MAIN(TestInitialSetup)
#include "test_initial_setup.moc"
