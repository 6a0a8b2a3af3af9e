#pragma once

#include "model/content/course.h"
#include "model/content/question_identifier.h"
#include "model/json/json_types.h"
#include "model/model.h"

#include <QString>

#include <optional>
#include <vector>

// A syllabus topic of a subject with its study note and the references of its questions.
// question_ids and theory_question_ids are empty lists, never absent.
class Topic : public Model
{
public:
    Topic(qint64 id, qint64 course_id, QString title);

    qint64 id;
    qint64 course_id;
    std::optional<qint64> topic_group_id;
    qint64 order = 0;
    QString title;
    qint64 questions_count = 0;
    qint64 theory_questions_count = 0;
    std::optional<QString> description;
    std::optional<Course> course;
    std::optional<QString> content;
    std::optional<QString> video_link;
    std::vector<QuestionIdentifier> question_ids;
    std::vector<QuestionIdentifier> theory_question_ids;

    static Topic fromJson(const Json &json);
    Json toJson() const;
};
