#pragma once

#include "study_coach_intent_detector.h"
#include "study_coach_repository.h"
#include "study_coach_response.h"
#include "study_coach_template_service.h"

#include <qcoro/qcorofwd.h>

// The study coach of one chat page: reads a fresh snapshot of the learner's records for every
// question, finds what was asked and writes the reply. The engine must outlive each respond()
// (the chat page holds it by a shared pointer that the running answer shares).
class StudyCoachEngine
{
public:
    // Never fails, whatever the text.
    QCoro::Task<StudyCoachResponse> respond(QString text);
    // The reply to an intent from a context.
    StudyCoachResponse answer(const StudyCoachIntent &intent, const StudyCoachContext &context) const;

    StudyCoachRepository &repository() { return _repository; }

private:
    StudyCoachRepository _repository;
    StudyCoachIntentDetector _detector;
    StudyCoachTemplateService _templates;
};
