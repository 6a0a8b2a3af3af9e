#pragma once

#include "model/json/json_types.h"

#include <QString>

#include <vector>

// One subject paper of a linked exam: the subject, its paper, and how many of the paper's
// questions.
struct ExamLaunchCourse
{
    qint64 course_id = 0;
    qint64 course_session_id = 0;
    qint64 number_of_questions = 0;

    // Throws JsonTypeError naming the key that breaks a rule.
    static ExamLaunchCourse fromJson(const Json &json);
};

// The configuration of a linked exam as the main server sends it. Every count is a positive
// integer: a JSON integer, or a text that reads as one ("45"); 45.5, 12.0, 0 and -5 are refused.
// "exam_type" defaults to "normal" and "mode" to "exam" when absent, null or blank; the mode must
// be "exam" or "study". "shuffle" is on only for the JSON literal true.
struct ExamLaunchConfiguration
{
    std::vector<ExamLaunchCourse> courses;
    qint64 id = 0;
    QString reference;
    qint64 exam_content_id = 0;
    qint64 duration_minutes = 0;
    QString exam_type;
    QString mode;
    bool shuffle = false;

    // Checks "courses" first, then the fields in the order above, then each course; the first
    // broken rule throws JsonTypeError naming its key.
    static ExamLaunchConfiguration fromJson(const Json &json);
    // The positive integer of a value, or 0 when it is not one.
    static qint64 positiveInt(const Json &value);
};
