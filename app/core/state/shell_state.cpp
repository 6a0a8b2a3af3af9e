/*
 * Stores the shell's tab, pop flag and theme mode, and signals after each store, so slots read the
 * new value.
 */
#include "shell_state.h"

#include "support/errors.h"

ShellState::ShellState(QObject *parent)
    : QObject(parent)
{
}

ShellState &ShellState::processDefault()
{
    throw StateError(QStringLiteral("ShellState is not installed."));
}

void ShellState::setTheme(ThemeMode mode)
{
    const bool changed = mode != _themeMode;
    _themeMode = mode;
    if (changed)
        emit themeModeChanged();
    emit homepageUpdate();
}

int ShellState::changePageByIndex(int index)
{
    // From the initial 0, a call with 0 emits nothing and a call with 2 emits once.
    if (index != _pageIndex) {
        _pageIndex = index;
        emit pageIndexChanged();
    }
    return index;
}

void ShellState::popPage(bool flag)
{
    _popFlag = flag;
    emit popFlagChanged();
}
