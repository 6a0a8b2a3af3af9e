#pragma once

#include "model/learner/theme_mode.h"
#include "support/replaceable.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The observable state of the home shell: the selected desktop tab, the pop flag of the desktop
// page stack and the theme mode. One instance is made and installed by the start-up and kept for
// the whole run (App.controller); tests install their own.
class ShellState : public QObject, public Replaceable<ShellState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.controller")
    Q_PROPERTY(int pageIndex READ pageIndex WRITE changePageByIndex NOTIFY pageIndexChanged)
    Q_PROPERTY(bool popFlag READ popFlag NOTIFY popFlagChanged)
    Q_PROPERTY(QString themeMode READ themeModeText NOTIFY themeModeChanged)
    Q_PROPERTY(bool inDarkMode READ inDarkMode NOTIFY themeModeChanged)

public:
    explicit ShellState(QObject *parent = nullptr);

    int pageIndex() const { return _pageIndex; }
    bool popFlag() const { return _popFlag; }
    ThemeMode themeMode() const { return _themeMode; }
    QString themeModeText() const { return themeModeName(_themeMode); }
    bool inDarkMode() const { return _themeMode == ThemeMode::dark; }

    // Sets the theme mode and tells the listeners of the home page to rebuild.
    void setTheme(ThemeMode mode);
    // Sets the selected desktop tab; returns it.
    Q_INVOKABLE int changePageByIndex(int index);
    // Sets the pop flag and tells every listener, also when the flag did not change.
    Q_INVOKABLE void popPage(bool flag);

signals:
    void pageIndexChanged();
    void popFlagChanged();
    void themeModeChanged();
    // The listeners of the update id "homepage" (the home shell) rebuild.
    void homepageUpdate();

private:
    friend Replaceable<ShellState>;
    // What instance() gives while nothing is installed: fails with StateError.
    static ShellState &processDefault();

    int _pageIndex = 0;
    bool _popFlag = false;
    ThemeMode _themeMode = ThemeMode::light;
};
