/*
 * Splits a date-time into a 12-hour period and a half-hour slot and joins them again. setStart()
 * derives both parts from the time, setPeriod(), setSlot() and selectSlot() change one of them,
 * and result() puts them back on the start's date. A change of either part is announced by
 * changed(), which also stands for the entries and the result derived from them.
 */
#include "select_time_state.h"

SelectTimeState::SelectTimeState(QObject *parent)
    : QObject(parent)
{
}

const QStringList &SelectTimeState::slotTexts()
{
    static const QStringList table = [] {
        QStringList made;
        for (int i = 0; i < 24; ++i) {
            // Indexes 0 and 1 belong to hour 12, which opens the 12-hour clock; index 2 gives
            // 01:00 and index 23 gives 11:30.
            const int hour = i / 2 == 0 ? 12 : i / 2;
            made << QStringLiteral("%1:%2")
                        .arg(hour, 2, 10, QLatin1Char('0'))
                        .arg(i % 2 ? 30 : 0, 2, 10, QLatin1Char('0'));
        }
        return made;
    }();
    return table;
}

void SelectTimeState::setDateTime(const QString &iso)
{
    setStart(QDateTime::fromString(iso, Qt::ISODateWithMs));
}

void SelectTimeState::setStart(const QDateTime &at)
{
    _start = at;
    // An invalid date-time counts as midnight, so the dialog then shows 12:00 AM.
    const QTime time = at.isValid() ? at.time() : QTime(0, 0);
    _period = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QString slot =
        QStringLiteral("%1:%2").arg(hour12, 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
    // Only times on the half hour have a slot: 13:30 selects 01:30 with PM, while 13:45 falls back
    // to 12:00 and keeps PM.
    _slot = slotTexts().contains(slot) ? slot : QStringLiteral("12:00");
    emit dateTimeChanged();
    emit changed();
}

void SelectTimeState::setPeriod(const QString &period)
{
    // An unknown text or the current value ends here without a signal, so a binding that writes
    // the value back does not go round again.
    if ((period != QLatin1String("AM") && period != QLatin1String("PM")) || period == _period)
        return;
    _period = period;
    emit changed();
}

void SelectTimeState::setSlot(const QString &slot)
{
    if (!slotTexts().contains(slot) || slot == _slot)
        return;
    _slot = slot;
    emit changed();
}

void SelectTimeState::selectSlot(int index)
{
    // An index outside the table, such as the -1 of a list without a selection, leaves the slot as
    // it is.
    if (index >= 0 && index < slotTexts().size())
        setSlot(slotTexts()[index]);
}

QStringList SelectTimeState::entries() const
{
    QStringList made;
    for (const QString &slot : slotTexts())
        made << slot + QLatin1Char(' ') + _period;
    return made;
}

QDateTime SelectTimeState::result() const
{
    const int hour12 = _slot.section(QLatin1Char(':'), 0, 0).toInt();
    const int minute = _slot.section(QLatin1Char(':'), 1, 1).toInt();
    int hour = hour12;
    // Hour 12 needs its own cases: 12:30 AM becomes 00:30, 12:30 PM stays 12:30, and 01:30 PM
    // becomes 13:30.
    if (_period == QLatin1String("PM") && hour12 != 12)
        hour += 12;
    else if (_period == QLatin1String("AM") && hour12 == 12)
        hour = 0;
    QDateTime at = _start;
    at.setTime(QTime(hour, minute, _start.time().second(), _start.time().msec()));
    return at;
}
