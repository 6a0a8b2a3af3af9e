#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWindow>

#include <optional>

// Window-width breakpoints (logical pixels): 1024 and more is the desktop form, below 600 the
// mobile form. Widths in between get the narrow layouts too.
inline constexpr double kDesktopBreakpoint = 1024;
inline constexpr double kTabletBreakpoint = 600;

// The breakpoints as seen at one window width.
struct ResponsiveProp
{
    Q_GADGET
    QML_VALUE_TYPE(responsiveProp)
    Q_PROPERTY(double screenWidth MEMBER screenWidth CONSTANT)
    Q_PROPERTY(double desktopBreakpoint MEMBER desktopBreakpoint CONSTANT)
    Q_PROPERTY(double tabletBreakpoint MEMBER tabletBreakpoint CONSTANT)
    Q_PROPERTY(bool isDesktop READ isDesktop CONSTANT)
    Q_PROPERTY(bool isMobile READ isMobile CONSTANT)

public:
    double screenWidth = 0;
    double desktopBreakpoint = kDesktopBreakpoint;
    double tabletBreakpoint = kTabletBreakpoint;

    bool isDesktop() const { return screenWidth >= desktopBreakpoint; }
    bool isMobile() const { return screenWidth < tabletBreakpoint; }

    static ResponsiveProp fromWidth(double width) { return ResponsiveProp { width }; }
};

// The positions of the home shell's tabs, by key ("home", "forum", "tutor", "profile").
struct HomeTabKeys
{
    QStringList keys;
    int positionOf(const QString &key) const { return int(keys.indexOf(key)); }
};

// A tab or page index that lies outside the tab list (the list shrank while the index stayed)
// selects the first tab.
int clampTabIndex(int index, int tabCount);

// What the desktop app bar shows.
struct CustomAppBarState
{
    bool homeMode = false;
    bool popFlag = false;
    std::optional<bool> showBackButton; // absent means true
    int pageIndex = 0;
    HomeTabKeys tabs;
    bool tutorsEnabled = false;
    bool hasActions = false; // the page passes its own actions
    QString userName;        // the active profile's name; empty when none
};

class CustomAppBarRules
{
public:
    static bool showsBackButton(const CustomAppBarState &state);
    // The home-mode actions in order: "streak", "notification", "tutors", "profile", "endSpace".
    // Empty when the page passes its own actions or outside home mode.
    static QStringList homeActions(const CustomAppBarState &state);
    static QString profileLabel(const QString &userName)
    {
        return userName.isEmpty() ? QStringLiteral("Profile") : userName;
    }
    static double preferredHeight(bool hasTabBar) { return hasTabBar ? 112 : 56; }
};

// Layout numbers for QML: breakpoints, insets, column counts, the desktop window set-up.
class Responsive : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double desktopBreakpoint READ desktopBreakpoint CONSTANT)
    Q_PROPERTY(double tabletBreakpoint READ tabletBreakpoint CONSTANT)

public:
    explicit Responsive(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    static double desktopBreakpoint() { return kDesktopBreakpoint; }
    static double tabletBreakpoint() { return kTabletBreakpoint; }

    Q_INVOKABLE static ResponsiveProp prop(double windowWidth) { return ResponsiveProp::fromWidth(windowWidth); }
    Q_INVOKABLE static bool isDesktop(double windowWidth) { return windowWidth >= kDesktopBreakpoint; }
    // The desktop value from 1024, else the mobile one.
    Q_INVOKABLE static QVariant mode(double windowWidth, const QVariant &mobile, const QVariant &desktop)
    {
        return isDesktop(windowWidth) ? desktop : mobile;
    }
    // Left and right inset of a narrow page body by the available width; none for the page "Exam".
    Q_INVOKABLE static double pageInset(double availableWidth, const QString &title);
    // The number of columns for a width, given the minimum widths of 2, 3, 4, ... columns in
    // ascending order (each bound inclusive): columnsFor(w, [360, 620, 920]) gives 1 to 4.
    Q_INVOKABLE static int columnsFor(double width, const QList<double> &minimumWidths);

    // The home tab list of the edition by key: "home", "forum" when the edition offers the forum,
    // "tutor" when it offers tutors, "profile". The home shell narrows it by the active package.
    Q_INVOKABLE static QStringList defaultHomeTabKeys();

    Q_INVOKABLE static int clampTabIndex(int index, int tabCount) { return ::clampTabIndex(index, tabCount); }

    // Desktop app bar rules, for QML (see CustomAppBarRules).
    Q_INVOKABLE static bool appBarShowsBack(bool homeMode, bool popFlag, const QVariant &showBackButton, int pageIndex,
                                            const QStringList &tabKeys);
    Q_INVOKABLE static QStringList appBarHomeActions(bool homeMode, bool hasActions, int pageIndex,
                                                     const QStringList &tabKeys, bool tutorsEnabled);
    Q_INVOKABLE static QString appBarProfileLabel(const QString &userName)
    {
        return CustomAppBarRules::profileLabel(userName);
    }

    // The window set-up run once by the splash page: the current size becomes the minimum size,
    // the title is set (CustomParam::title unless one is given), and two seconds later the window
    // is maximised.
    Q_INVOKABLE static void setDesktopToFixedSize(QWindow *window, const QString &title = QString());
    Q_INVOKABLE static void setFullScreen(QWindow *window);
};
