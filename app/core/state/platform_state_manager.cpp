/*
 * Keeps a theme mode, a page index and a pop flag, and announces them through signals; only the
 * page index stays silent when set to its current value.
 */
#include "platform_state_manager.h"

#include "support/errors.h"

PlatformStateManager::PlatformStateManager(QObject *parent)
    : QObject(parent)
{
}

PlatformStateManager &PlatformStateManager::processDefault()
{
    throw StateError(QStringLiteral("PlatformStateManager is not installed."));
}

void PlatformStateManager::setTheme(ThemeMode mode)
{
    // Compared before the assignment below, which would make both sides equal.
    const bool changed = mode != _themeMode;
    _themeMode = mode;
    if (changed)
        emit themeModeChanged();
    // Sent even for an unchanged mode.
    emit homepageUpdate();
}

int PlatformStateManager::changePageByIndex(int index)
{
    if (index != _pageIndex) {
        _pageIndex = index;
        emit pageIndexChanged();
    }
    return index;
}

void PlatformStateManager::popPage(bool flag)
{
    _popFlag = flag;
    emit popFlagChanged();
}
