/*
 * Records answers, visits and time for a subject's questions, looking each one up by id in the
 * shared activity map. Changes go straight into that map, so other holders of the pointer see them
 * at once. The answer count is kept beside the map and refreshed by recount, so code that changes
 * an answer directly in the map must call recount itself.
 */
#include "question_attempt_handler.h"

#include "model/content/question.h"
#include "model/json/json_fields.h"
#include "support/errors.h"

namespace {

QuestionActivity &requireActivity(ActivityMap &map, const Question &question)
{
    QuestionActivity *activity = map.find(question.id);
    if (!activity)
        throw StateError(QStringLiteral("Question %1 has no activity in this exam.").arg(question.id));
    return *activity;
}

}

// A null pointer is replaced by a fresh map, so the other methods can use the map without a null
// check.
QuestionAttemptHandler::QuestionAttemptHandler(SharedActivityMap activities)
    : questionActivities(activities ? std::move(activities) : makeActivityMap())
{
    // The map may arrive with answers already in it, for example from a resumed exam.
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
    // Counting afresh keeps the number right when an answer is replaced or cleared: changing "A"
    // to "C" leaves it at 1, and clearing that answer brings it to 0.
    qint64 count = 0;
    for (const auto &entry : *questionActivities)
        if (entry.second.attempt)
            ++count;
    attemptCount = count;
}

void QuestionAttemptHandler::setAttempt(const Question &question, const QString &option)
{
    // This comes before setVisited, which would create a missing activity; in this order an
    // unknown question fails and leaves the map unchanged.
    requireActivity(*questionActivities, question).attempt = option;
    setVisited(question);
    recount();
}

void QuestionAttemptHandler::setVisited(const Question &question)
{
    if (QuestionActivity *activity = questionActivities->find(question.id)) {
        activity->visited = true;
        return;
    }
    // No recount is needed, as a blank activity carries no answer.
    QuestionActivity fresh = QuestionActivity::blank(question.course_session_id);
    fresh.visited = true;
    questionActivities->insert(question.id, std::move(fresh));
}

void QuestionAttemptHandler::updateTimeSpent(const Question &question, qint64 seconds)
{
    requireActivity(*questionActivities, question).updateTimeSpent(seconds);
}

QuestionActivity *QuestionAttemptHandler::getActivity(const Question &question)
{
    return questionActivities->find(question.id);
}

const QuestionActivity *QuestionAttemptHandler::getActivity(const Question &question) const
{
    return questionActivities->find(question.id);
}

bool QuestionAttemptHandler::isAttempted(const Question &question) const
{
    const QuestionActivity *activity = getActivity(question);
    return activity && activity->attempt.has_value();
}

bool QuestionAttemptHandler::isCorrect(const Question &question) const
{
    const QuestionActivity *activity = getActivity(question);
    return activity && activity->isCorrectFor(question.answer);
}

Json QuestionAttemptHandler::toJson() const
{
    return JsonWriter().put("questionActivities", *questionActivities).put("attemptCount", attemptCount).take();
}
