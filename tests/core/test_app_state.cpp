/*
 * Checks the app's shared state against fakes, without a window. Profiles built by a small helper
 * go into an AppState through init(), then setUser() or switchUser() runs and the tests compare
 * the active profile, the profile list and the first-launch flag. Switching reaches its outside
 * steps through the callbacks of a fake, which record their calls or fail on demand. The remaining
 * tests cover the theme and page signals of ShellState, whose instance App reads through a static
 * pointer that has to be set first and cleared afterwards.
 */
#include "await_task.h"
#include "core/state/app.h"
#include "core/state/app_state.h"
#include "fake_profile_switching.h"
#include "core/state/shell_state.h"
#include "support/errors.h"
#include "test_registry.h"

#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotask.h>

namespace {

User profile(const QString &id, const QString &name)
{
    // The local id is not a constructor argument, so it is set separately; the tests tell profiles
    // apart by it, while the lower-cased name only fills the third argument.
    User user(name, QStringLiteral("08000000000"), name.toLower());
    user.localUserId = id;
    return user;
}

// The message of the failure a task ends with, or an empty text.
QCoro::Task<QString> failureOf(QCoro::Task<> task)
{
    // The await has to stand inside the try, because a task's exception is rethrown where it is
    // awaited. Anything that is not an AppError passes on to whoever awaits this task.
    try {
        co_await std::move(task);
    } catch (const AppError &error) {
        co_return error.message();
    }
    co_return QString();
}

QStringList names(const QList<User> &profiles)
{
    QStringList result;
    for (const User &user : profiles)
        result << user.name;
    return result;
}

}

class TestAppState : public QObject
{
    Q_OBJECT

private slots:
    void setUserReplacesInPlaceOrAppends_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("expected");
        // The id decides the position, not the name: usr_b is second in Ada, Bo, Cy, so New takes
        // Bo's place, while usr_z matches none and goes to the end.
        QTest::newRow("known id replaces in place") << "usr_b" << QStringList { "Ada", "New", "Cy" };
        QTest::newRow("first entry") << "usr_a" << QStringList { "New", "Bo", "Cy" };
        QTest::newRow("unknown id appends") << "usr_z" << QStringList { "Ada", "Bo", "Cy", "New" };
    }

    void setUserReplacesInPlaceOrAppends()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, expected);
        AppState appState;
        appState.init(nullptr, nullptr, profile("usr_a", "Ada"), nullptr, std::nullopt,
                      { profile("usr_a", "Ada"), profile("usr_b", "Bo"), profile("usr_c", "Cy") });
        const User fresh = profile(id, QStringLiteral("New"));
        // Comparing addresses shows that setUser() returns the object itself, not a copy.
        QCOMPARE(&appState.setUser(fresh), &appState);
        QCOMPARE(names(appState.profiles), expected);
        QCOMPARE(appState.user->name, QStringLiteral("New"));
        QCOMPARE(appState.activeProfile->localUserId, std::optional<QString>(id));
    }

    void switchUserToAnUnknownProfileChangesNothing()
    {
        AppState appState;
        appState.init(nullptr, nullptr, profile("usr_a", "Ada"), nullptr, std::nullopt,
                      { profile("usr_a", "Ada"), profile("usr_b", "Bo") });
        appState.isFirstLaunch = true;
        int reloads = 0;
        FakeProfileSwitching switching;
        switching.onSwitch = [](User) -> QCoro::Task<> {
            throw StateError(QStringLiteral("The local user profile does not exist."));
            // Never reached, but it makes the lambda a coroutine, so the exception is kept in the
            // task and surfaces at the await instead of at the call.
            co_return;
        };
        switching.onGetProfiles = [&]() -> QCoro::Task<QList<User>> {
            ++reloads;
            co_return QList<User> {};
        };
        QCOMPARE(awaitTask(failureOf(appState.switchUser(profile("usr_x", "Ghost")))),
                 QStringLiteral("The local user profile does not exist."));
        // The failed switch ends before the profile list is read again, so the empty list above
        // cannot replace Ada and Bo.
        QCOMPARE(reloads, 0);
        QCOMPARE(appState.isFirstLaunch, std::optional<bool>(true));
        QCOMPARE(appState.activeProfile->name, QStringLiteral("Ada"));
        QCOMPARE(names(appState.profiles), (QStringList { "Ada", "Bo" }));
    }

    void switchUserActivatesTheStoredProfileAndEndsTheFirstLaunch()
    {
        AppState appState;
        appState.init(nullptr, nullptr, profile("usr_a", "Ada"), nullptr, std::nullopt, { profile("usr_a", "Ada") });
        appState.isFirstLaunch = true;
        QStringList calls;
        FakeProfileSwitching switching;
        switching.onSwitch = [&](User user) -> QCoro::Task<> {
            calls << QStringLiteral("switch ") + *user.localUserId;
            co_return;
        };
        switching.onGetProfiles = [&]() -> QCoro::Task<QList<User>> {
            calls << QStringLiteral("profiles");
            // The stored name differs from the "Bo" passed to switchUser(), so the checks below
            // can tell that the active profile comes from this list and not from the argument.
            co_return QList<User> { profile("usr_a", "Ada"), profile("usr_b", "Bo (stored)") };
        };
        switching.onReschedule = [&]() -> QCoro::Task<> {
            calls << QStringLiteral("reminders");
            co_return;
        };
        switching.onRefresh = [&]() -> QCoro::Task<> {
            calls << QStringLiteral("refresh");
            co_return;
        };
        awaitTask(appState.switchUser(profile("usr_b", "Bo")));
        // The order matters: the switch comes first, then the stored profiles are read, and only
        // then are reminders and the refresh run.
        QCOMPARE(calls, (QStringList { "switch usr_b", "profiles", "reminders", "refresh" }));
        QCOMPARE(appState.isFirstLaunch, std::optional<bool>(false));
        QCOMPARE(appState.activeProfile->name, QStringLiteral("Bo (stored)"));
        QCOMPARE(appState.user->name, QStringLiteral("Bo (stored)"));
        QCOMPARE(appState.profiles.size(), 2);
    }

    void examContentFailsWithoutAPackage()
    {
        AppState appState;
        // init() was not called, so there is no package to take content from.
        QVERIFY_THROWS_EXCEPTION(StateError, appState.examContent());
    }

    // Colours come from the theme alone (Theme.dark and the theme's named colours): the
    // app-wide access point offers none of its own.
    void theAppOffersNoColoursOfItsOwn()
    {
        // indexOfProperty() gives -1 for a name that neither the class nor its bases declare.
        for (const char *name : { "colors", "lightDark" })
            QCOMPARE(App::staticMetaObject.indexOfProperty(name), -1);
    }

    void darkModeFollowsTheThemeAtOnce()
    {
        ShellState controller;
        // This has to come before setInstance(), while App still has no controller to ask.
        QVERIFY(!App::isDark()); // no controller yet: light
        ShellState::setInstance(&controller);
        App app;
        QSignalSpy changed(&app, &App::themeChanged);
        QVERIFY(!app.inDarkMode());
        controller.setTheme(ThemeMode::dark);
        QVERIFY(App::isDark());
        QVERIFY(app.inDarkMode());
        // Read before the next setTheme(), so just the change to dark is counted.
        QCOMPARE(changed.count(), 1);
        controller.setTheme(ThemeMode::system);
        QVERIFY(!controller.inDarkMode());
        QVERIFY(!App::isDark());
        // The controller is a local object, so the static pointer would dangle for later tests if
        // it were not cleared here.
        ShellState::setInstance(nullptr);
    }

    void popPageNotifiesAlsoWithoutChange()
    {
        ShellState controller;
        QSignalSpy popped(&controller, &ShellState::popFlagChanged);
        controller.popPage(false);
        controller.popPage(true);
        // One signal per call, whatever the value: false and then true give 2, and the flag keeps
        // the last value.
        QCOMPARE(popped.count(), 2);
        QVERIFY(controller.popFlag());
        QCOMPARE(controller.changePageByIndex(2), 2);
        QCOMPARE(controller.pageIndex(), 2);
    }
};

BP_TEST_GUILESS_MAIN(TestAppState)
#include "test_app_state.moc"
