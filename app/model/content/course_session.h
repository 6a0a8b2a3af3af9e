#pragma once

#include "model/content/course.h"
#include "model/content/passage.h"
#include "model/content/question.h"
#include "model/json/json_types.h"
#include "model/model.h"

#include <QString>

#include <optional>
#include <vector>

// One paper of a subject, usually one year of the exam. The paper named "Random" stands for a
// random selection of the subject's questions.
class CourseSession : public Model
{
public:
    CourseSession(qint64 id, qint64 course_id, QString session);

    qint64 id;
    qint64 course_id;
    QString session;
    std::optional<QString> general_instructions;
    std::optional<qint64> file_version;
    std::optional<QString> file_path;
    std::optional<QString> video_link;
    qint64 questions_count = 0;
    qint64 theory_questions_count = 0;
    std::optional<Course> course;
    std::optional<std::vector<Question>> questions;
    std::optional<std::vector<Instruction>> instructions;
    std::optional<std::vector<Passage>> passages;

    static CourseSession fromJson(const Json &json);
    Json toJson() const;

    // The paper as saved with an unfinished exam: identity and file fields only, counts 0.
    CourseSession cloneForSave() const;
    // The random paper offered after a subject's real papers; a new object on each call.
    static CourseSession dummyCourseSession();
    // True when session is exactly "Random".
    bool isRandom() const;
};
