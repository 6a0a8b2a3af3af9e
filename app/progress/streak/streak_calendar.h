#pragma once

#include <QAbstractListModel>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

class Streak;

// The learner's study days as the streak page shows them: the active dates parsed once from the
// stored days ("yyyy-MM-dd"; a text that does not parse is skipped), counted per month and per
// kind of first activity. Dates are written in English whatever the locale.
class StreakCalendar
{
public:
    // One day circle of the week strip or the month grid; day 0 is an empty lead or trail cell.
    struct Cell
    {
        int day = 0;
        QDate date;
        // "active", "upcoming", "missed", "beforeStart" (before the learner's first study day: not
        // part of any streak); empty for an empty cell
        QString state;
        bool today = false;
        QString letter; // the weekday's first letter (week strip)
        QString spoken;
    };
    struct Activity
    {
        QString type;
        QString label;
        QString icon;
        int count = 0;
    };

    // The stored days, newest first.
    void setDays(const std::vector<Streak> &days);

    bool isActive(const QDate &date) const { return _active.contains(date); }
    // The learner's first study day; invalid while none is stored.
    QDate firstDay() const { return _firstDay; }
    int totalActiveDays() const { return int(_active.size()); }
    int activeDaysIn(const QDate &month) const;
    // Days of the month so far when it is the current month, else all its days.
    static int elapsedDays(const QDate &month, const QDate &today);
    // Active days over elapsed days in percent, to the nearest whole number (halves away from 0).
    static int consistency(int activeDays, int elapsedDays);

    // The grid of a month: lead cells (weeks begin on Monday), the days, trail cells up to a
    // whole number of weeks.
    std::vector<Cell> monthCells(const QDate &month, const QDate &today) const;
    // Monday to Sunday of today's week.
    std::vector<Cell> weekCells(const QDate &today) const;
    // Days per kind of first activity, most first; equal counts keep the order in which the kinds
    // first occur among the days, newest first.
    const std::vector<Activity> &breakdown() const { return _breakdown; }

    static QString monthTitle(const QDate &month);
    // A day without activity is missed from the first study day on; before it (or with none yet)
    // the learner had not begun.
    static QString stateOf(const QDate &date, const QDate &today, bool active, const QDate &firstDay);

private:
    QSet<QDate> _active;
    QDate _firstDay;
    QHash<int, int> _perMonth;
    std::vector<Activity> _breakdown;
};

// Day cells for QML (the week strip or the month grid).
class StreakDayModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by StreakPageController")
public:
    enum Role { DayRole = Qt::UserRole + 1, StateRole, TodayRole, LetterRole, SpokenRole };
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void setCells(std::vector<StreakCalendar::Cell> cells);
    const std::vector<StreakCalendar::Cell> &cells() const { return _cells; }

private:
    std::vector<StreakCalendar::Cell> _cells;
};

// The activity breakdown lines for QML.
class StreakActivityModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by StreakPageController")
public:
    enum Role { LabelRole = Qt::UserRole + 1, IconRole, CountRole };
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void setActivities(std::vector<StreakCalendar::Activity> activities);
    const std::vector<StreakCalendar::Activity> &activities() const { return _activities; }

private:
    std::vector<StreakCalendar::Activity> _activities;
};
