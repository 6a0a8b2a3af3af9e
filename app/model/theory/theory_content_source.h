#pragma once

#include "model/content/course.h"
#include "model/content/course_session.h"
#include "model/content/theory_question.h"
#include "model/exam/question_activity.h"

#include <qcoro/qcorofwd.h>

#include <optional>
#include <vector>

// The content a stored theory result needs to be shown again: its subject, its paper and its
// questions. The content readers fill it for the reader of the given exam content.
class TheoryContentSource
{
public:
    virtual ~TheoryContentSource() = default;

    virtual QCoro::Task<std::optional<Course>> getCourse(qint64 examContentId, qint64 courseId) = 0;
    virtual QCoro::Task<std::optional<CourseSession>> getCourseSession(qint64 examContentId, qint64 courseId,
                                                                       qint64 courseSessionId) = 0;
    // The theory questions of the map's question ids, in map order; ids not found are left out.
    virtual QCoro::Task<std::vector<TheoryQuestion>>
    loadTheoryQuestions(qint64 examContentId, SharedActivityMap activities, Course course) = 0;
};
