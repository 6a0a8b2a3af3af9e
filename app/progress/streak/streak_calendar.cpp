/*
 * Turns the stored study days into a set of active dates, counts per month and counts per kind of
 * activity, and derives the cells of a week strip or a month grid from them. setDays rebuilds all
 * of that state and has to run before the queries, which only read it. The cell builders put each
 * date through stateOf with a today given by the caller, so no clock is read here. The two list
 * models hold their own cells and lines and do not follow the calendar; they have to be set again
 * after it changes.
 */
#include "streak_calendar.h"

#include "model/practice/streak.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Numbers the months consecutively across years, so one integer can key a month: December 2024
// gives 24299 and January 2025 gives 24300.
int monthKey(const QDate &date)
{
    return date.year() * 12 + date.month() - 1;
}

// What a screen reader says for a day's state.
QString streakSpokenState(const QString &state)
{
    if (state == QLatin1String("beforeStart"))
        return QStringLiteral("before your first study day");
    return state;
}

StreakCalendar::Activity activityOf(const QString &type)
{
    if (type == QLatin1String("exam"))
        return { type, QStringLiteral("Exam practice"), QStringLiteral("quiz"), 0 };
    if (type == QLatin1String("flash_card"))
        return { type, QStringLiteral("Flash cards"), QStringLiteral("style"), 0 };
    if (type == QLatin1String("study_note"))
        return { type, QStringLiteral("Study notes"), QStringLiteral("menu_book"), 0 };
    if (type == QLatin1String("read_novel_summary"))
        return { type, QStringLiteral("Novel summaries"), QStringLiteral("auto_stories"), 0 };
    // An unknown type keeps its own text, so two unknown types make two lines with the same label.
    return { type, QStringLiteral("Study activity"), QStringLiteral("school"), 0 };
}

}

void StreakCalendar::setDays(const std::vector<Streak> &days)
{
    _active.clear();
    _firstDay = QDate();
    _perMonth.clear();
    _breakdown.clear();
    _active.reserve(qsizetype(days.size()));
    // Types in the order they first occur; each line counts the stored days of its type.
    QHash<QString, std::size_t> line;
    for (const Streak &day : days) {
        const QDate date = QDate::fromString(day.date_reference, QStringLiteral("yyyy-MM-dd"));
        // A date stored twice is counted once here, which keeps the month counts in step with the
        // set.
        if (date.isValid() && !_active.contains(date)) {
            _active.insert(date);
            ++_perMonth[monthKey(date)];
            // The smallest date is sought, so the result does not rest on the order of the input.
            if (!_firstDay.isValid() || date < _firstDay)
                _firstDay = date;
        }
        const auto found = line.constFind(day.practice_type);
        if (found == line.cend()) {
            // The size before push_back is the index of the new line; an index stays usable when
            // the vector grows and moves its elements.
            line.insert(day.practice_type, _breakdown.size());
            _breakdown.push_back(activityOf(day.practice_type));
            _breakdown.back().count = 1;
        } else {
            ++_breakdown[*found].count;
        }
    }
    // Sorting moves the lines, so the indexes kept in the hash no longer hold from here on.
    std::stable_sort(_breakdown.begin(), _breakdown.end(),
                     [](const Activity &a, const Activity &b) { return a.count > b.count; });
}

int StreakCalendar::activeDaysIn(const QDate &month) const
{
    return _perMonth.value(monthKey(month), 0);
}

int StreakCalendar::elapsedDays(const QDate &month, const QDate &today)
{
    // The year counts too, or the same month of an earlier year would be cut short at today's day
    // number.
    if (month.year() == today.year() && month.month() == today.month())
        return today.day();
    return month.daysInMonth();
}

int StreakCalendar::consistency(int activeDays, int elapsedDays)
{
    if (elapsedDays <= 0)
        return 0;
    // 1 of 8 days is 12.5 and gives 13; 10 of 31 is about 32.26 and gives 32.
    return int(std::lround(double(activeDays) / double(elapsedDays) * 100.0));
}

QString StreakCalendar::monthTitle(const QDate &month)
{
    return english().toString(month, QStringLiteral("MMMM yyyy"));
}

QString StreakCalendar::stateOf(const QDate &date, const QDate &today, bool active, const QDate &firstDay)
{
    // Checked first, so a stored day is active even when it lies after today.
    if (active)
        return QStringLiteral("active");
    if (date > today)
        return QStringLiteral("upcoming");
    // An invalid first day sorts before every real date, so without the validity check a learner
    // with no stored day would see past days as missed.
    if (!firstDay.isValid() || date < firstDay)
        return QStringLiteral("beforeStart");
    return QStringLiteral("missed");
}

std::vector<StreakCalendar::Cell> StreakCalendar::monthCells(const QDate &month, const QDate &today) const
{
    const QDate first(month.year(), month.month(), 1);
    const int lead = first.dayOfWeek() - 1; // Monday = 0
    const int days = first.daysInMonth();
    // Rounds up to whole weeks: August 2025 begins on a Friday, so lead is 4 and (4 + 31 + 6) / 7
    // * 7 gives 35 cells.
    const int total = (lead + days + 6) / 7 * 7;
    std::vector<Cell> cells(static_cast<std::size_t>(total));
    for (int i = 0; i < total; ++i) {
        const int day = i + 1 - lead;
        // Lead and trail cells keep their defaults, day 0 and an empty state.
        if (day < 1 || day > days)
            continue;
        Cell &cell = cells[std::size_t(i)];
        cell.day = day;
        cell.date = first.addDays(day - 1);
        cell.state = stateOf(cell.date, today, isActive(cell.date), _firstDay);
        cell.today = cell.date == today;
        cell.spoken = english().toString(cell.date, QStringLiteral("MMMM d")) + QStringLiteral(": ")
            + streakSpokenState(cell.state);
    }
    return cells;
}

std::vector<StreakCalendar::Cell> StreakCalendar::weekCells(const QDate &today) const
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back 2 days and a
    // Sunday 6.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    std::vector<Cell> cells;
    for (int i = 0; i < 7; ++i) {
        Cell cell;
        cell.date = monday.addDays(i);
        cell.day = cell.date.day();
        cell.state = stateOf(cell.date, today, isActive(cell.date), _firstDay);
        cell.today = cell.date == today;
        cell.letter = english().dayName(cell.date.dayOfWeek(), QLocale::ShortFormat).left(1);
        cell.spoken = english().toString(cell.date, QStringLiteral("dddd, MMMM d")) + QStringLiteral(": ")
            + streakSpokenState(cell.state);
        cells.push_back(std::move(cell));
    }
    return cells;
}

int StreakDayModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_cells.size());
}

QVariant StreakDayModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(_cells.size()))
        return {};
    const StreakCalendar::Cell &cell = _cells[std::size_t(index.row())];
    switch (role) {
    case DayRole:
        return cell.day;
    case StateRole:
        return cell.state;
    case TodayRole:
        return cell.today;
    case LetterRole:
        return cell.letter;
    case SpokenRole:
        return cell.spoken;
    default:
        return {};
    }
}

QHash<int, QByteArray> StreakDayModel::roleNames() const
{
    return { { DayRole, "day" },
             { StateRole, "dayState" },
             { TodayRole, "isToday" },
             { LetterRole, "letter" },
             { SpokenRole, "spoken" } };
}

void StreakDayModel::setCells(std::vector<StreakCalendar::Cell> cells)
{
    if (cells.size() == _cells.size()) {
        // Same shape (the week strip, a month of as many weeks): change the rows in place.
        _cells = std::move(cells);
        // With no rows there is no valid first and last index to announce.
        if (!_cells.empty())
            emit dataChanged(index(0), index(int(_cells.size()) - 1));
        return;
    }
    // A different number of rows needs a reset, and the cells have to be exchanged between its two
    // calls.
    beginResetModel();
    _cells = std::move(cells);
    endResetModel();
}

int StreakActivityModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_activities.size());
}

QVariant StreakActivityModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(_activities.size()))
        return {};
    const StreakCalendar::Activity &activity = _activities[std::size_t(index.row())];
    switch (role) {
    case LabelRole:
        return activity.label;
    case IconRole:
        return activity.icon;
    case CountRole:
        return activity.count;
    default:
        return {};
    }
}

QHash<int, QByteArray> StreakActivityModel::roleNames() const
{
    return { { LabelRole, "label" }, { IconRole, "icon" }, { CountRole, "count" } };
}

void StreakActivityModel::setActivities(std::vector<StreakCalendar::Activity> activities)
{
    beginResetModel();
    _activities = std::move(activities);
    endResetModel();
}
