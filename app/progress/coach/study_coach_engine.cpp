/*
 * Turns a typed question into a reply: it takes a snapshot of the learner's records, detects the
 * intent against the names in that snapshot, and fills a template from the same snapshot.
 */
#include "study_coach_engine.h"

#include <qcoro/qcorotask.h>

QCoro::Task<StudyCoachResponse> StudyCoachEngine::respond(QString text)
{
    // The text is a by-value parameter, so it lives in the coroutine frame and is still valid
    // after this suspension.
    const StudyCoachContext context = co_await _repository.buildContext();
    const StudyCoachIntent intent = _detector.detect(text, context.subjectNames(), context.topicNames());
    co_return answer(intent, context);
}

StudyCoachResponse StudyCoachEngine::answer(const StudyCoachIntent &intent, const StudyCoachContext &context) const
{
    // There is no default label, so a compiler that checks enum switches can report a new intent
    // type without a case. Types that break out of the switch get the help reply.
    switch (intent.type) {
    case StudyCoachIntentType::studyToday:
        return _templates.studyToday(context);
    case StudyCoachIntentType::weakTopics:
        return _templates.weakTopics(context);
    case StudyCoachIntentType::failedQuestions:
        return _templates.failedQuestions(context);
    case StudyCoachIntentType::explainQuestion:
        return StudyCoachTemplateService::explain();
    case StudyCoachIntentType::bookmarks:
        return _templates.bookmarks(context);
    case StudyCoachIntentType::studyPlan:
        return _templates.studyPlan(context);
    case StudyCoachIntentType::readiness:
    // A request for a performance summary gets the same reply as one about readiness.
    case StudyCoachIntentType::performanceSummary:
        return _templates.readiness(context);
    case StudyCoachIntentType::subjectRevision:
        return _templates.subjectRevision(context, intent.subjectName);
    case StudyCoachIntentType::topicPractice:
        return _templates.topicPractice(context, intent.topicName);
    case StudyCoachIntentType::greeting:
        return StudyCoachTemplateService::greeting();
    case StudyCoachIntentType::help:
    case StudyCoachIntentType::unknown:
        break;
    }
    return StudyCoachTemplateService::help();
}
