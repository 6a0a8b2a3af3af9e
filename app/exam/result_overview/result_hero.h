#pragma once

#include <QString>
#include <QtGlobal>

// The figures of the result overview's hero: the overall score out of 100 per subject, the
// average, its band and whether the accent is the success or the warning colour.
struct ResultHero
{
    qint64 score = 0;           // the exam's whole score (ExamResult::wholeScore)
    int maximum = 0;            // 100 per subject
    double average = 0;         // score / subjects, 0 without subjects
    QString band;               // "Poor" below 41, "Good" below 71, else "Excellent"
    bool successAccent = false; // average of 50 or more (apart from the bands)

    static ResultHero make(qint64 score, int subjectCount);

    QString scoreText() const;       // "90 / 200"
    QString averageText() const;     // the average without decimals: "45"
    QString averageLine() const;     // "Good • 45% average"
    double progress() const;         // average / 100 within 0..1
    QString accessibleLabel() const; // "Overall score 90 out of 200. Good, 45 percent average."
};
