#pragma once

#include "model/content/course.h"
#include "model/content/course_session.h"
#include "model/content/question.h"
#include "model/content/topic.h"
#include "model/enums/page_enums.h"

#include <QString>

#include <optional>

// One hit of the offline search: a question of a paper or a topic's study note.
struct QuestionSearchResult
{
    QuestionSearchResultType type = QuestionSearchResultType::question;
    qint64 examContentId = 0;
    Course course;
    std::optional<CourseSession> courseSession; // for a question hit
    std::optional<Question> question;           // for a question hit
    std::optional<Topic> topic;                 // for a topic hit
    QString title;
    QString courseTitle; // course_title, else course_code
    QString snippet;     // the matching text around the hit
};
