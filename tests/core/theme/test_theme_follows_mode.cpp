#include "core/init/init_main.h"
#include "core/state/platform_state_manager.h"
#include "core/theme/app_theme.h"

#include <QTest>

// The theme in force follows the shell's theme mode, at start and on every switch.
class TestThemeFollowsMode : public QObject
{
    Q_OBJECT

private slots:
    void themeFollowsTheShellMode()
    {
        PlatformStateManager state;
        PlatformStateManager::registerInstance(&state);
        state.setTheme(ThemeMode::dark);
        followThemeMode();
        QVERIFY(Theme::instance()->dark());

        state.setTheme(ThemeMode::light);
        QVERIFY(!Theme::instance()->dark());
        QCOMPARE(Theme::instance()->mode(), Theme::Light);

        state.setTheme(ThemeMode::dark);
        QVERIFY(Theme::instance()->dark());
        QCOMPARE(Theme::instance()->mode(), Theme::Dark);
        PlatformStateManager::registerInstance(nullptr);
    }
};

QTEST_MAIN(TestThemeFollowsMode)
#include "test_theme_follows_mode.moc"
