/*
 * Tallies the questions of one topic while a subject is marked, and converts the tally to and from
 * JSON.
 */
#include "topic_result.h"

#include "model/content/question.h"
#include "model/json/json_fields.h"

// Each call appends the id without looking for duplicates, so a question must be recorded once; a
// second call would count it and its time again.
void TopicResult::recordAttempt(const Question &question, const QuestionActivity &activity, bool isCorrect)
{
    (isCorrect ? correctQuestions : wrongQuestions).push_back(question.id);
    // Taken from the lists rather than incremented: 3 correct and 2 wrong ids give 5.
    numOfQuestions = static_cast<qint64>(correctQuestions.size() + wrongQuestions.size());
    totalTimeSpent += activity.time_spent;
}

TopicResult TopicResult::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("TopicResult"));
    TopicResult t;
    t.correctQuestions = r.required<std::vector<qint64>>("correctQuestions");
    t.wrongQuestions = r.required<std::vector<qint64>>("wrongQuestions");
    t.numOfQuestions = r.required<qint64>("numOfQuestions");
    t.totalTimeSpent = r.required<qint64>("totalTimeSpent");
    return t;
}

Json TopicResult::toJson() const
{
    return JsonWriter()
        .put("correctQuestions", correctQuestions)
        .put("wrongQuestions", wrongQuestions)
        .put("numOfQuestions", numOfQuestions)
        .put("totalTimeSpent", totalTimeSpent)
        .take();
}
