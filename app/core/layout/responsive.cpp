/*
 * Works out layout numbers and app bar contents from plain values, and sets up the desktop window.
 * The two app bar functions for QML pack their arguments into a CustomAppBarState and hand it to
 * CustomAppBarRules, which clamps the page index before comparing it with tab positions. Only the
 * window set-up acts later, through a timer.
 */
#include "responsive.h"

#include "core/custom/custom_param.h"
#include "core/partners/partner_params.h"
#include "support/timers.h"

#include <QPointer>

int clampTabIndex(int index, int tabCount)
{
    // Falls back to the first tab, not the nearest: index 4 of 3 tabs gives 0, and so does an
    // empty list.
    return index >= 0 && index < tabCount ? index : 0;
}

bool CustomAppBarRules::showsBackButton(const CustomAppBarState &state)
{
    if (state.homeMode)
        return false;
    const int index = clampTabIndex(state.pageIndex, int(state.tabs.keys.size()));
    const bool onProfileTab = !state.tabs.keys.isEmpty() && index == state.tabs.positionOf(QStringLiteral("profile"));
    // An absent showBackButton shows the button, so popFlag and the profile tab matter only when
    // it is explicitly false.
    return state.popFlag || state.showBackButton.value_or(true) || onProfileTab;
}

QStringList CustomAppBarRules::homeActions(const CustomAppBarState &state)
{
    if (!state.homeMode || state.hasActions)
        return {};
    const int index = clampTabIndex(state.pageIndex, int(state.tabs.keys.size()));
    QStringList actions { QStringLiteral("streak"), QStringLiteral("notification") };
    const int tutor = state.tabs.positionOf(QStringLiteral("tutor"));
    if (state.tutorsEnabled && tutor >= 0 && index != tutor)
        actions << QStringLiteral("tutors");
    // Without a profile tab the position is -1, which the clamped index never equals, so the
    // action is added.
    if (index != state.tabs.positionOf(QStringLiteral("profile")))
        actions << QStringLiteral("profile");
    actions << QStringLiteral("endSpace");
    return actions;
}

QStringList Responsive::defaultHomeTabKeys()
{
    const PartnerParams &edition = PartnerParams::instance();
    QStringList keys { QStringLiteral("home") };
    if (edition.forumEnabled())
        keys << QStringLiteral("forum");
    if (edition.tutorsEnabled())
        keys << QStringLiteral("tutor");
    keys << QStringLiteral("profile");
    return keys;
}

double Responsive::pageInset(double availableWidth, const QString &title)
{
    if (title == QLatin1String("Exam"))
        return 0;
    if (availableWidth >= 1024)
        return 32;
    if (availableWidth >= 600)
        return 24;
    // This bound is exclusive, unlike the two above: 360 gives 16, 361 gives 20.
    if (availableWidth > 360)
        return 20;
    return 16;
}

int Responsive::columnsFor(double width, const QList<double> &minimumWidths)
{
    int columns = 1;
    for (double bound : minimumWidths) {
        // With bounds 360, 620 and 920, a width of 700 reaches two of them and gives 3 columns.
        if (width >= bound)
            ++columns;
    }
    return columns;
}

bool Responsive::appBarShowsBack(bool homeMode, bool popFlag, const QVariant &showBackButton, int pageIndex,
                                 const QStringList &tabKeys)
{
    CustomAppBarState state;
    state.homeMode = homeMode;
    state.popFlag = popFlag;
    // An undefined or null value from QML must stay absent, which means true; toBool() would turn
    // it into false.
    if (showBackButton.isValid() && !showBackButton.isNull())
        state.showBackButton = showBackButton.toBool();
    state.pageIndex = pageIndex;
    state.tabs.keys = tabKeys;
    return CustomAppBarRules::showsBackButton(state);
}

QStringList Responsive::appBarHomeActions(bool homeMode, bool hasActions, int pageIndex, const QStringList &tabKeys,
                                          bool tutorsEnabled)
{
    CustomAppBarState state;
    state.homeMode = homeMode;
    state.hasActions = hasActions;
    state.pageIndex = pageIndex;
    state.tabs.keys = tabKeys;
    state.tutorsEnabled = tutorsEnabled;
    return CustomAppBarRules::homeActions(state);
}

void Responsive::setDesktopToFixedSize(QWindow *window, const QString &title)
{
    if (!window)
        return;
    // The minimum is the size at this moment, before the timer maximises the window.
    window->setMinimumSize(window->size());
    window->setTitle(title.isEmpty() ? CustomParam::instance().title() : title);
    // Fires once; the window may be gone by then.
    Timer *timer = TimerFactory::instance().createTimer(window);
    timer->setSingleShot(true);
    QObject::connect(timer, &Timer::timeout, window, [window = QPointer<QWindow>(window), timer] {
        setFullScreen(window);
        // Deleted later, not at once, because the timer's own signal is still being delivered.
        timer->deleteLater();
    });
    timer->start(std::chrono::seconds(2));
}

void Responsive::setFullScreen(QWindow *window)
{
    if (window)
        window->showMaximized();
}
