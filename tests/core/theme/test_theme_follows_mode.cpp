/*
 * Checks that the shared theme takes its brightness from the shell's mode and the desktop, and
 * that App reports the same. Each test installs a ShellState of its own, changes the mode or the
 * fake desktop, and then reads Theme::instance() and, in the later tests, App. The state is a
 * local variable, so its pointer is cleared before the test returns.
 */
#include "core/init/init_main.h"
#include "core/state/app.h"
#include "core/state/shell_state.h"
#include "core/theme/app_theme.h"
#include "fake_desktop_appearance.h"
#include "test_registry.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

// The theme in force follows the shell's theme mode, at start and on every switch.
class TestThemeFollowsMode : public QObject
{
    Q_OBJECT

private slots:
    void themeFollowsTheShellMode()
    {
        ShellState state;
        ShellState::setInstance(&state);
        state.setTheme(ThemeMode::dark);
        // Takes no argument, so the state has to be installed before the call. Dark is already
        // stored by then, which shows that the mode is taken over at the start and not only on
        // later switches.
        followThemeMode();
        QVERIFY(Theme::instance().dark());

        state.setTheme(ThemeMode::light);
        QVERIFY(!Theme::instance().dark());
        QCOMPARE(Theme::instance().mode(), Theme::Light);

        state.setTheme(ThemeMode::dark);
        QVERIFY(Theme::instance().dark());
        QCOMPARE(Theme::instance().mode(), Theme::Dark);
        ShellState::setInstance(nullptr);
    }

    // The theme in force decides, not the stored mode's text: the system mode on a dark desktop
    // is dark for the theme and for the app-wide dark flag.
    void darkFollowsTheThemeInForce_data()
    {
        // Each mode meets both desktops, and only the system rows change their answer with the
        // desktop.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("darkDesktop");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light on a light desktop") << "light" << false << false;
        QTest::newRow("light on a dark desktop") << "light" << true << false;
        QTest::newRow("dark on a light desktop") << "dark" << false << true;
        QTest::newRow("dark on a dark desktop") << "dark" << true << true;
        QTest::newRow("system on a light desktop") << "system" << false << false;
        QTest::newRow("system on a dark desktop") << "system" << true << true;
    }

    void darkFollowsTheThemeInForce()
    {
        QFETCH(QString, mode);
        QFETCH(bool, darkDesktop);
        QFETCH(bool, dark);
        const FakeDesktopAppearance desktop(std::nullopt, darkDesktop);
        ShellState controller;
        ShellState::setInstance(&controller);
        // The optional is read without a check, so a row may hold only names that
        // themeModeFromName knows.
        controller.setTheme(*themeModeFromName(mode));
        Theme::instance().setModeName(mode);
        Theme::instance().refresh();

        QCOMPARE(Theme::instance().dark(), dark);
        QCOMPARE(App::isDark(), dark);
        App app;
        QCOMPARE(app.inDarkMode(), dark);

        ShellState::setInstance(nullptr);
        Theme::instance().setModeName(QStringLiteral("light"));
    }

    // A change of the desktop's colours reaches the theme and the app-wide dark flag in the system
    // mode only; the other modes keep their brightness.
    void desktopColourChangeReachesTheSystemModeOnly_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("follows");
        QTest::newRow("system") << "system" << true;
        QTest::newRow("light") << "light" << false;
    }

    void desktopColourChangeReachesTheSystemModeOnly()
    {
        QFETCH(QString, mode);
        QFETCH(bool, follows);
        FakeDesktopAppearance desktop(std::nullopt, false);
        ShellState controller;
        ShellState::setInstance(&controller);
        controller.setTheme(*themeModeFromName(mode));
        Theme::instance().setModeName(mode);
        Theme::instance().refresh();
        QVERIFY(!Theme::instance().dark());
        // Created after the theme has settled on light, so the spy counts only what the change of
        // colours sets off.
        App app;
        QSignalSpy appChanged(&app, &App::themeChanged);

        // The new answer has to be ready before the palette changes, since it is the palette
        // change that makes Qt announce new colours. The second setPalette puts the old palette
        // back for later tests.
        desktop.darkSetting = true;
        const QPalette before = QGuiApplication::palette();
        QGuiApplication::setPalette(QPalette(QColor(0x20, 0x20, 0x20)));
        QGuiApplication::setPalette(before);

        QCOMPARE(Theme::instance().dark(), follows);
        // In light mode no signal may come at all, even though the palette has changed twice.
        QCOMPARE(appChanged.isEmpty(), !follows);
        QCOMPARE(app.inDarkMode(), follows);

        ShellState::setInstance(nullptr);
        Theme::instance().setModeName(QStringLiteral("light"));
    }
};

BP_TEST_MAIN(TestThemeFollowsMode)
#include "test_theme_follows_mode.moc"
