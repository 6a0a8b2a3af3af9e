/*
 * Exposes the streak figures as read-only properties and list models, and keeps the calendar that
 * most of them are worked out from. Two signals divide the properties: stateChanged for what a
 * load brings, monthChanged for what also depends on the visible month. A successful load emits
 * both; changeMonth emits only the second, and neither when it refuses a future month.
 */
#pragma once

#include "streak_calendar.h"
#include "core/state/page_controller.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

// The streak page ("/streak"): the learner's stored study days, current and best runs, read
// once per load; the month shown in the calendar moves without reading again. The load starts
// when the page is complete, and again on pull-down and "Try again" (retry()).
class StreakPageController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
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

    // errorTextFor returns this for every exception; the exception's own text goes to the log.
    static inline const QString kLoadFailed = QStringLiteral("We could not load your streak history right now.");

    // One month back (-1) or forward (+1); never past the current month.
    Q_INVOKABLE void changeMonth(int delta);

    int currentStreak() const { return _current; }
    QString currentStreakText() const;
    QString todayText() const;
    int bestStreak() const { return _best; }
    // Counts in the visible month, which need not be the current one.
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

protected:
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override { return kLoadFailed; }

private:
    QDate today() const;
    QDate currentMonth() const;
    void refreshMonth();

    // Always the first day of a month; the constructor sets it, so it is valid before the first
    // load.
    QDate _visibleMonth;
    StreakCalendar _calendar;
    // 0 also stands for no stored count and for a failed load.
    int _current = 0;
    int _best = 0;
    bool _hasDays = false;
    // The models are children of this object, made once in the constructor and only refilled
    // afterwards, which is why their properties can be CONSTANT.
    StreakDayModel *_week;
    StreakDayModel *_month;
    StreakActivityModel *_activities;
};
