#pragma once

#include "model/json/json_types.h"

#include <QString>

// A topic's reference to one of its questions, by question id and paper id.
class QuestionIdentifier
{
public:
    QuestionIdentifier(qint64 id, qint64 course_session_id);

    qint64 id;
    qint64 course_session_id;

    static QuestionIdentifier fromJson(const Json &json);
    Json toJson() const;
    // "QuestionIdentifier{id: 5, course_session_id: 9}"
    QString toString() const;
};
