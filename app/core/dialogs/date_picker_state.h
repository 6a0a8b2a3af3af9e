#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The state of the date picker dialog: the selectable days, the chosen day and the month on show.
// Days are given and read as ISO texts ("2025-03-10") so that no time zone touches them on the
// way through QML. The initial day is kept within the selectable days.
class DatePickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString firstDay READ firstDayText WRITE setFirstDay NOTIFY changed)
    Q_PROPERTY(QString lastDay READ lastDayText WRITE setLastDay NOTIFY changed)
    Q_PROPERTY(QString initialDay READ initialDayText WRITE setInitialDay NOTIFY changed)
    Q_PROPERTY(QString selectedDay READ selectedDayText NOTIFY changed)
    Q_PROPERTY(QString selectedLabel READ selectedLabel NOTIFY changed)
    Q_PROPERTY(QString monthLabel READ monthLabel NOTIFY changed)
    // The month on show: month 0-11 (as MonthGrid counts) and year.
    Q_PROPERTY(int month READ month NOTIFY changed)
    Q_PROPERTY(int year READ year NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY changed)

public:
    explicit DatePickerState(QObject *parent = nullptr);

    void setFirstDay(const QString &iso);
    void setLastDay(const QString &iso);
    void setInitialDay(const QString &iso);
    QString firstDayText() const { return _first.toString(Qt::ISODate); }
    QString lastDayText() const { return _last.toString(Qt::ISODate); }
    QString initialDayText() const { return _initial.toString(Qt::ISODate); }
    QString selectedDayText() const { return _selected.toString(Qt::ISODate); }
    QDate selected() const { return _selected; }
    // "Mar 10, 2025"
    QString selectedLabel() const;
    // "March 2025"
    QString monthLabel() const;
    int month() const { return _shown.month() - 1; }
    int year() const { return _shown.year(); }
    bool canGoBack() const;
    bool canGoForward() const;

    // month is 1-12 here.
    Q_INVOKABLE bool isSelectable(int year, int month, int day) const;
    Q_INVOKABLE bool isSelected(int year, int month, int day) const;
    // Chooses the day when it is selectable (and shows its month); gives whether it was taken.
    Q_INVOKABLE bool select(int year, int month, int day);
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    // Keyboard steps: the chosen day moves by days (arrow keys) or by whole months (page keys),
    // kept within the selectable days, and its month is shown.
    Q_INVOKABLE void moveSelection(int days);
    Q_INVOKABLE void moveSelectionMonths(int months);

    // The day within [first, last]; an invalid day becomes the last (or today when unbounded).
    static QDate clamp(const QDate &day, const QDate &first, const QDate &last);

signals:
    void changed();

private:
    void settle();

    QDate _first;
    QDate _last;
    QDate _initial;
    QDate _selected;
    QDate _shown; // first day of the month on show
};
