/*
 * Keeps a calendar's selected day and shown month within optional bounds, where an invalid date
 * means no bound. Each setter parses an ISO date and calls settle(), which works out the selection
 * and the month afresh from the three stored dates. Choosing and paging then change the state
 * directly, and a single signal, changed(), reports it all.
 */
#include "date_picker_state.h"

#include "support/clock.h"

#include <QLocale>

DatePickerState::DatePickerState(QObject *parent)
    : QObject(parent)
{
    settle();
}

QDate DatePickerState::clamp(const QDate &day, const QDate &first, const QDate &last)
{
    // An invalid day becomes the last bound, or today without one: with bounds of 1 and 20 May it
    // gives 20 May.
    QDate result = day.isValid() ? day : (last.isValid() ? last : Clock::instance().today());
    if (first.isValid() && result < first)
        result = first;
    if (last.isValid() && result > last)
        result = last;
    return result;
}

void DatePickerState::setFirstDay(const QString &iso)
{
    _first = QDate::fromString(iso, Qt::ISODate);
    settle();
}

void DatePickerState::setLastDay(const QString &iso)
{
    _last = QDate::fromString(iso, Qt::ISODate);
    settle();
}

void DatePickerState::setInitialDay(const QString &iso)
{
    _initial = QDate::fromString(iso, Qt::ISODate);
    settle();
}

void DatePickerState::settle()
{
    // Bounds given the wrong way round are taken the right way round.
    if (_first.isValid() && _last.isValid() && _last < _first)
        std::swap(_first, _last);
    // Starts from the initial day and not from the current selection, so setting a bound later
    // discards a choice already made.
    _selected = clamp(_initial, _first, _last);
    // The shown month is kept as its first day, so months compare as plain dates.
    _shown = QDate(_selected.year(), _selected.month(), 1);
    emit changed();
}

QString DatePickerState::selectedLabel() const
{
    return QLocale::c().toString(_selected, QStringLiteral("MMM d, yyyy"));
}

QString DatePickerState::monthLabel() const
{
    return QLocale::c().toString(_shown, QStringLiteral("MMMM yyyy"));
}

bool DatePickerState::canGoBack() const
{
    // With a first day of 15 March, March is the earliest page, since 1 March is not later than 1
    // March.
    return !_first.isValid() || _shown > QDate(_first.year(), _first.month(), 1);
}

bool DatePickerState::canGoForward() const
{
    return !_last.isValid() || _shown < QDate(_last.year(), _last.month(), 1);
}

bool DatePickerState::isSelectable(int year, int month, int day) const
{
    // A day that does not exist, such as 30 February, makes an invalid date and is refused.
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    return (!_first.isValid() || date >= _first) && (!_last.isValid() || date <= _last);
}

bool DatePickerState::isSelected(int year, int month, int day) const
{
    return QDate(year, month, day) == _selected;
}

bool DatePickerState::select(int year, int month, int day)
{
    if (!isSelectable(year, month, day))
        return false;
    _selected = QDate(year, month, day);
    _shown = QDate(year, month, 1);
    emit changed();
    return true;
}

void DatePickerState::previousMonth()
{
    if (!canGoBack())
        return;
    _shown = _shown.addMonths(-1);
    emit changed();
}

void DatePickerState::nextMonth()
{
    if (!canGoForward())
        return;
    _shown = _shown.addMonths(1);
    emit changed();
}

void DatePickerState::moveSelection(int days)
{
    const QDate from = _selected.isValid() ? _selected : _initial;
    // A step past a bound stops on it: 28 May plus 7 days, with a last day of 31 May, gives 31
    // May.
    const QDate to = clamp(from.addDays(days), _first, _last);
    select(to.year(), to.month(), to.day());
}

void DatePickerState::moveSelectionMonths(int months)
{
    const QDate from = _selected.isValid() ? _selected : _initial;
    // addMonths() shortens the day where needed, so 31 January plus one month is the last day of
    // February, before the bounds apply.
    const QDate to = clamp(from.addMonths(months), _first, _last);
    select(to.year(), to.month(), to.day());
}
