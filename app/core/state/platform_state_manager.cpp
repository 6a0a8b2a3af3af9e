#include "platform_state_manager.h"

#include "support/errors.h"

namespace {

PlatformStateManager *&registeredManager()
{
    static PlatformStateManager *manager = nullptr;
    return manager;
}

}

PlatformStateManager::PlatformStateManager(QObject *parent)
    : QObject(parent)
{
}

PlatformStateManager &PlatformStateManager::instance()
{
    if (!registeredManager())
        throw StateError(QStringLiteral("PlatformStateManager is not registered."));
    return *registeredManager();
}

bool PlatformStateManager::isRegistered()
{
    return registeredManager() != nullptr;
}

void PlatformStateManager::registerInstance(PlatformStateManager *manager)
{
    registeredManager() = manager;
}

void PlatformStateManager::setTheme(ThemeMode mode)
{
    const bool changed = mode != _themeMode;
    _themeMode = mode;
    if (changed)
        emit themeModeChanged();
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
