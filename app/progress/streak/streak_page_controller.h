#pragma once

#include "streak_calendar.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

// The streak page ("/streak"): the learner's stored study days, current and best runs, read
// once per load; the month shown in the calendar moves without reading again. The page calls
// load() once when it is first shown, and again on pull-down and "Try again".
class StreakPageController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // "loading", "error" or "ready"
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(int currentStreak READ currentStreak NOTIFY stateChanged)
    Q_PROPERTY(QString currentStreakText READ currentStreakText NOTIFY stateChanged)
    Q_PROPERTY(QString todayText READ todayText NOTIFY stateChanged)
    Q_PROPERTY(int bestStreak READ bestStreak NOTIFY stateChanged)
    Q_PROPERTY(int activeThisMonth READ activeThisMonth NOTIFY monthChanged)
    Q_PROPERTY(QString consistencyText READ consistencyText NOTIFY monthChanged)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY monthChanged)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY monthChanged)
    Q_PROPERTY(QString totalActiveText READ totalActiveText NOTIFY stateChanged)
    Q_PROPERTY(bool hasDays READ hasDays NOTIFY stateChanged)
    Q_PROPERTY(StreakDayModel *week READ week CONSTANT)
    Q_PROPERTY(StreakDayModel *month READ month CONSTANT)
    Q_PROPERTY(StreakActivityModel *activities READ activities CONSTANT)

public:
    explicit StreakPageController(QObject *parent = nullptr);

    static inline const QString kLoadFailed = QStringLiteral("We could not load your streak history right now.");

    Q_INVOKABLE void load();
    // One month back (-1) or forward (+1); never past the current month.
    Q_INVOKABLE void changeMonth(int delta);

    QString state() const { return _state; }
    QString errorText() const { return _errorText; }
    int currentStreak() const { return _current; }
    QString currentStreakText() const;
    QString todayText() const;
    int bestStreak() const { return _best; }
    int activeThisMonth() const;
    QString consistencyText() const;
    QString monthTitle() const { return StreakCalendar::monthTitle(_visibleMonth); }
    bool canGoNext() const;
    QString totalActiveText() const;
    bool hasDays() const { return _hasDays; }
    QDate visibleMonth() const { return _visibleMonth; }
    const StreakCalendar &calendar() const { return _calendar; }
    StreakDayModel *week() const { return _week; }
    StreakDayModel *month() const { return _month; }
    StreakActivityModel *activities() const { return _activities; }

signals:
    void stateChanged();
    void monthChanged();

private:
    QCoro::Task<void> runLoad();
    QDate today() const;
    QDate currentMonth() const;
    void refreshMonth();

    QString _state = QStringLiteral("loading");
    QString _errorText;
    QDate _visibleMonth;
    StreakCalendar _calendar;
    int _current = 0;
    int _best = 0;
    bool _hasDays = false;
    StreakDayModel *_week;
    StreakDayModel *_month;
    StreakActivityModel *_activities;
    int _request = 0;
};
