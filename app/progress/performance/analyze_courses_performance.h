#pragma once

#include "model/content/course.h"
#include "model/json/json_types.h"
#include "model/practice/user_performance.h"

#include <qcoro/qcorofwd.h>

#include <vector>

class FileReader;

// The tallies split into the learner's chosen subjects and the others, each in analysis order.
struct PerformanceSplit
{
    IdMap<UserPerformance> userCourses;
    IdMap<UserPerformance> otherCourses;
};

// The subjects of an exam content with the learner's tallies, split as PerformanceSplit.
struct AnalyzeCoursesPerformanceResult
{
    std::vector<Course> courses;
    IdMap<UserPerformance> userCourses;
    IdMap<UserPerformance> otherCourses;
};

// The learner's tally of each subject: stored answers, correct ones and the questions the
// subject's papers hold. Queries run one after another, in subject order.
class AnalyzeCoursesPerformance
{
public:
    explicit AnalyzeCoursesPerformance(std::vector<Course> courses);

    // The subjects the reader lists with their tallies: the cached analysis when it covers exactly
    // those subjects, else computed afresh and cached without waiting (a failed write is only
    // logged). Fails without an active package, on a chosen subject key that is not a decimal id,
    // and on any failing read.
    static QCoro::Task<AnalyzeCoursesPerformanceResult> loadAndCache(FileReader &reader);
    // Subject id -> tally over the subjects given at construction; a subject without
    // exam_content_id fails.
    QCoro::Task<IdMap<UserPerformance>> run() const;
    // Chosen ids to the first map, every other entry to the second; ids not in the analysis are
    // in neither.
    static PerformanceSplit splitPerformances(const IdMap<UserPerformance> &analysis,
                                              const std::vector<qint64> &userCourseIds);

private:
    std::vector<Course> _courses;
};
