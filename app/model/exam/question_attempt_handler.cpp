#include "question_attempt_handler.h"

#include "model/json/json_fields.h"

QuestionAttemptHandler::QuestionAttemptHandler(SharedActivityMap activities)
    : questionActivities(activities ? std::move(activities) : makeActivityMap())
{
    recount();
}

bool QuestionAttemptHandler::setAnswer(qint64 questionId, std::optional<QString> answer)
{
    QuestionActivity *activity = questionActivities->find(questionId);
    if (!activity)
        return false;
    activity->attempt = std::move(answer);
    recount();
    return true;
}

void QuestionAttemptHandler::recount()
{
    qint64 count = 0;
    for (const auto &entry : *questionActivities)
        if (entry.second.attempt)
            ++count;
    attemptCount = count;
}

Json QuestionAttemptHandler::toJson() const
{
    return JsonWriter()
        .put("questionActivities", *questionActivities)
        .put("attemptCount", attemptCount)
        .take();
}
