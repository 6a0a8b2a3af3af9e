#pragma once

#include <QImage>
#include <QString>

#include <vector>

class Exam;

// The lines of the info block: the candidate, the subjects and the aggregate score.
struct ExamInfo
{
    QString user;
    QString subjects; // the subjects' titles in exam order, joined by ", "
    QString score;    // the sum of the subject rows' whole percentages
};

// One row of the subject table: its title and its percentage as a whole number.
struct SummarySubject
{
    QString title;
    QString score;
};

// What the printed result summary shows of a scored exam.
struct ExamResultSummary
{
    ExamInfo info;
    std::vector<SummarySubject> subjects; // the exam's subjects in exam order
    QString total;                        // "132 / 200"
    QString title;                        // "<package> Practice Result"
    QImage logo;                          // null when there is none

    // The exam must be scored. A subject without course_title is named by its course_code.
    static ExamResultSummary of(const Exam &exam, const QString &packageName, QImage logo = {});
    // The rows of the preview dialog: the stored subject results' titles, in stored order.
    static std::vector<SummarySubject> resultRows(const Exam &exam);
};
