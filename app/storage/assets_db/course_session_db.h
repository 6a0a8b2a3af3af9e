#pragma once

#include "model/content/course_session.h"

#include <QList>
#include <qcoro/qcorofwd.h>

#include <vector>

// Papers of the built-in content database (table course_sessions). Keeps no state.
class CourseSessionDb
{
public:
    // Fails when there is no paper with that id.
    QCoro::Task<CourseSession> find(qint64 id) const;
    QCoro::Task<std::vector<CourseSession>> getCourseSessionsForCourseId(qint64 courseId) const;
    QCoro::Task<std::vector<CourseSession>> getSessionsForCourseIds(QList<qint64> courseIds) const;
    // The questions_count of the subject's papers summed; 0 without papers or counts.
    QCoro::Task<qint64> getSumQuestionsCountForCourseId(qint64 courseId) const;
};
