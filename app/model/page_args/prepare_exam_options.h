#pragma once

#include <QString>
#include <QtGlobal>

// The exam options chosen before a start. The preparation page's controller edits them; the exam
// records only read them.
struct PrepareExamOptions
{
    qint64 duration = 120; // whole minutes
    QString mode = QStringLiteral("exam");
    bool shuffle = false;
    QString username = QStringLiteral("User"); // the candidate name
};
