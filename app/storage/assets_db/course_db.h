#pragma once

#include "model/content/course.h"

#include <qcoro/qcorofwd.h>

#include <vector>

// Subjects of the built-in content database (table courses). Keeps no state.
class CourseDb
{
public:
    // Fails when there is no subject with that id.
    QCoro::Task<Course> find(qint64 id) const;
    QCoro::Task<std::vector<Course>> listCourses(qint64 examContentId) const;
    // The subjects with their papers and topics attached (empty lists when they have none), in
    // three queries whatever the number of subjects.
    QCoro::Task<std::vector<Course>> listCoursesWithTopicsAndSessions(qint64 examContentId) const;
};
