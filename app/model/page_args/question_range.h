#pragma once

#include <QString>
#include <QtGlobal>

// A range of question positions offered for topic practice: positions from 0, both ends included.
struct QuestionRange
{
    qint64 start = 0;
    qint64 end = 0;
    bool isAll = false;

    // The range of every question: 0 to end (callers pass the number of questions minus 1).
    static QuestionRange forAll(qint64 end) { return QuestionRange { 0, end, true }; }

    // As shown to the learner: "1 - 25".
    QString label() const { return QStringLiteral("%1 - %2").arg(start + 1).arg(end + 1); }
};
