#pragma once

#include "model/json/json_types.h"
#include "model/model.h"

#include <QString>

#include <optional>
#include <vector>

class CourseSession;
class Topic;

// A subject of an exam content. course_sessions and topics are absent (no list) unless a file
// nests them or a content reader attaches them.
class Course : public Model
{
public:
    Course(qint64 id, QString course_code);

    qint64 id;
    std::optional<qint64> exam_content_id;
    QString course_code;
    std::optional<QString> course_title;
    std::optional<QString> description;
    std::optional<QString> syllabus;
    qint64 topics_count = 0;
    qint64 sessions_count = 0;
    std::optional<std::vector<CourseSession>> course_sessions;
    std::optional<std::vector<Topic>> topics;
    qint64 version = 0;

    static Course fromJson(const Json &json);
    Json toJson() const;

    // The subject without its papers, topics, syllabus and creation time; version 0.
    Course cloneWithoutSessions() const;
};

#include "model/content/course_session.h"
#include "model/content/topic.h"
