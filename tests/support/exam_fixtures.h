#pragma once

// What several exam tests share: the main server's paths they script, the event that hides its
// results, and the last message shown to the learner.

#include "core/util/message_service.h"
#include "model/json/json_fields.h"
#include "model/server/event.h"

#include <QString>

namespace examtest {

// Where a finished individual exam is uploaded.
inline const QString individualPath = QStringLiteral("/api/offline-app/upload-individual-exam-result");
// Where written answers are sent for marking.
inline const QString markingPath = QStringLiteral("/api/theory-questions/evaluate");

// Event 44 ("EV44"), one subject of 60 minutes, whose results are not shown to the candidate.
inline Event hidingEvent()
{
    return Event::fromJson(Json { { "id", 44 },
                                  { "code", "EV44" },
                                  { "title", "Mock" },
                                  { "status", "active" },
                                  { "num_of_subjects", 1 },
                                  { "duration", 60 },
                                  { "event_courses", Json::array() },
                                  { "exam_content_id", 1 },
                                  { "show_result", false } });
}

// The text of the message shown last.
inline QString lastMessage()
{
    return MessageService::instance().lastMessage().value(QStringLiteral("message")).toString();
}

}
