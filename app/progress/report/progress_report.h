#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// One bucket of a report's comparison: a week or a calendar month of the period.
struct ProgressReportPeriod
{
    QString label; // "Week 1" ... or "Mar 2025"
    QDate firstDay;
    QDate lastDay;
    qint64 questions = 0;
    qint64 studySeconds = 0;
    double accuracy = 0;  // percent, one decimal
    double readiness = 0; // percent, one decimal
};

// What the learner did in a range of calendar days, next to the as many days just before it.
// Built once by ProgressReportRepository::generate and not changed afterwards.
struct ProgressReport
{
    QDate firstDay;
    QDate lastDay;
    qint64 questionsAnswered = 0;
    qint64 studySeconds = 0;
    double accuracy = 0;
    double previousAccuracy = 0;
    QString strongestSubject;
    QString weakestSubject;
    QString biggestImprovement;
    QStringList topicsToFocus;
    double previousReadiness = 0;
    double readiness = 0;
    std::vector<ProgressReportPeriod> comparisonPeriods;

    // 00:00:00 of the first day and 23:59:59 of the last, local time.
    QDateTime start() const;
    QDateTime end() const;
    // The calendar days of the period, both ends included.
    qint64 dayCount() const;
    // Above 56 days the comparison is by month, else by week.
    bool isMonthly() const { return isMonthlyRange(dayCount()); }
    static bool isMonthlyRange(qint64 days) { return days > 56; }

    // "Mar 1, 2025 - Mar 7, 2025"
    QString dateLabel() const;
    QString studyTimeLabel() const;
    // No attempt and no study time: the page shows its empty panel.
    bool isEmpty() const { return questionsAnswered == 0 && studySeconds == 0; }
};

// The texts of the report's figures, shared by the page and the PDF.
namespace ReportText {

// x rounded to one decimal, halves away from zero.
double round1(double x);
// "66.7%"
QString percent(double x);
// "66.7" (one decimal, after round1).
QString oneDecimal(double x);
// Minutes rounded to the nearest whole one: "0 min", "45 min", "1h", "2h 5m".
QString studyTime(qint64 seconds);
// A change of points: "+4.0 pts", "+0.0 pts", "-3.5 pts".
QString movement(double change);
// A value and its change: "62.5% (+4.0 pts)".
QString valueWithMovement(double change, double value);
// "42 qns  67% accuracy" (two blanks after "qns").
QString comparisonLine(qint64 questions, double accuracy);
// "Mar 7, 2025"
QString day(const QDate &date);

}
