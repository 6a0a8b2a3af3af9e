#pragma once

// A subject's questions and answers written as "topic|answer|seconds", one per question, for the
// tests of the post-exam review (header only):
//     { "3|B|10", "-||5", "4|~|0" }
// topic "-" for none; answer "~" for a question without an activity, "" for an activity without an
// answer. Question i (from 0) has the id 100 + i, the number i + 1 and the key "A".

#include "plain_question.h"

#include "model/exam/exam_course.h"

#include <QStringList>

#include <vector>

inline std::vector<Question> describedQuestions(const QStringList &descriptions, qint64 paperId)
{
    std::vector<Question> questions;
    for (int i = 0; i < descriptions.size(); ++i) {
        const QString topic = descriptions[i].section(QLatin1Char('|'), 0, 0);
        questions.push_back(plainQuestion(
            100 + i, paperId, "A",
            topic == QStringLiteral("-") ? std::nullopt : std::optional<qint64>(topic.toLongLong()), i + 1));
    }
    return questions;
}

// Puts the answers and times of the descriptions into the subject's activities.
inline void answerDescribed(ExamCourse &subject, const QStringList &descriptions, qint64 paperId)
{
    for (int i = 0; i < descriptions.size(); ++i) {
        const QString answer = descriptions[i].section(QLatin1Char('|'), 1, 1);
        if (answer == QStringLiteral("~"))
            continue;
        QuestionActivity activity = QuestionActivity::blank(paperId);
        if (!answer.isEmpty())
            activity.attempt = answer;
        activity.time_spent = descriptions[i].section(QLatin1Char('|'), 2, 2).toLongLong();
        subject.questionActivities->insert(100 + i, activity);
    }
}
