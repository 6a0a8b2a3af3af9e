/*
 * Loads the stored days and the two streak counts, passes the days through the calendar and fills
 * the models that QML shows. A load gathers its results in locals and changes members only after
 * the last read, so no half-finished load shows. Changing the month works on the calendar already
 * in memory. Today is asked of the clock at each use, so a text worked out after midnight follows
 * the new day.
 */
#include "streak_page_controller.h"

#include "model/practice/streak.h"
#include "progress/progress_log.h"
#include "storage/practice/streak_count_db.h"
#include "storage/practice/streak_db.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

StreakPageController::StreakPageController(QObject *parent)
    : PageController(parent)
    , _week(new StreakDayModel(this))
    , _month(new StreakDayModel(this))
    , _activities(new StreakActivityModel(this))
{
    _visibleMonth = currentMonth();
}

QDate StreakPageController::today() const
{
    return Clock::instance().now().date();
}

QDate StreakPageController::currentMonth() const
{
    const QDate now = today();
    return QDate(now.year(), now.month(), 1);
}

QCoro::Task<void> StreakPageController::loadPage()
{
    // If this number differs from currentLoad() after the reads, the load is outdated and leaves
    // the page as it is, whether it succeeded or failed.
    const int request = currentLoad();
    std::vector<Streak> days;
    std::optional<StreakCount> current;
    std::optional<StreakCount> best;
    try {
        days = co_await guarded(this, StreakDb().fetchAll());
        current = co_await guarded(this, StreakCountDb().currentStreakCount());
        best = co_await guarded(this, StreakCountDb().fetchBestStreak());
    } catch (const OwnerGone &) {
        // Passed on ahead of the general handler, which writes members of this object.
        throw;
    } catch (const std::exception &e) {
        if (request != currentLoad())
            co_return;
        qCWarning(lcProgress) << "Streak page: loading failed:" << e.what();
        // The figures of an earlier load are not shown meanwhile.
        _calendar.setDays({});
        _current = 0;
        _best = 0;
        _hasDays = false;
        emit stateChanged();
        throw;
    }
    if (request != currentLoad())
        co_return;
    _calendar.setDays(days);
    _hasDays = !days.empty();
    _current = current ? int(current->count) : 0;
    _best = best ? int(best->count) : 0;
    _activities->setActivities(_calendar.breakdown());
    _week->setCells(_calendar.weekCells(today()));
    emit stateChanged();
    // Comes after setDays, since the grid and the month figures are drawn from the calendar.
    refreshMonth();
}

void StreakPageController::changeMonth(int delta)
{
    // The visible month is held as its first day, so adding months never has to shorten the day,
    // and comparing it with currentMonth() compares whole months.
    const QDate candidate = _visibleMonth.addMonths(delta);
    if (candidate > currentMonth())
        return;
    _visibleMonth = candidate;
    refreshMonth();
}

void StreakPageController::refreshMonth()
{
    _month->setCells(_calendar.monthCells(_visibleMonth, today()));
    emit monthChanged();
}

QString StreakPageController::currentStreakText() const
{
    return QString::number(_current) + (_current == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}

QString StreakPageController::todayText() const
{
    return _calendar.isActive(today()) ? QStringLiteral("Today counts - great work!")
                                       : QStringLiteral("Complete a study activity today to keep building.");
}

int StreakPageController::activeThisMonth() const
{
    return _calendar.activeDaysIn(_visibleMonth);
}

QString StreakPageController::consistencyText() const
{
    return QString::number(
               StreakCalendar::consistency(activeThisMonth(), StreakCalendar::elapsedDays(_visibleMonth, today())))
        + QLatin1Char('%');
}

bool StreakPageController::canGoNext() const
{
    return _visibleMonth != currentMonth();
}

QString StreakPageController::totalActiveText() const
{
    const int total = _calendar.totalActiveDays();
    return QString::number(total)
        + (total == 1 ? QStringLiteral(" total active day") : QStringLiteral(" total active days"));
}
