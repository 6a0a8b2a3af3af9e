#pragma once

#include <QString>

class ExamResult;

// What one card of the saved-results list shows of a stored result.
struct SavedResultCard
{
    QString title;         // "Jamb - Acme"
    QString score;         // score_percent with its fraction dropped
    QString maximum;       // "/ " + 100 x subjects
    QString subjects;      // "1 subject", "4 subjects"
    QString duration;      // "45 min"
    QString average;       // "61% average"
    QString createdAt;     // as stored; empty when none
    bool uploaded = false; // follows uploaded_at alone
    QString uploadTooltip;
    QString uploadLabel; // "Upload Result" or "Re-upload Result"

    // packageName: the active package's display name; "Exam" stands in when it is empty.
    static SavedResultCard of(const ExamResult &result, const QString &packageName);
};
