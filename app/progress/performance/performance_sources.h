#pragma once

#include "model/json/json_types.h"
#include "model/packages/package_stores.h"
#include "model/practice/user_performance.h"
#include "support/replaceable.h"

#include <qcoro/qcorofwd.h>

#include <optional>

// What the performance tallies read and write: the active learner's answer counts, the cached
// subject analysis and the learner's chosen subjects. The process default goes to the user
// database and the active package; tests install their own.
class PerformanceSources : public Replaceable<PerformanceSources>
{
public:
    virtual ~PerformanceSources() = default;

    virtual QCoro::Task<qint64> attemptsByCourse(qint64 courseId) = 0;
    virtual QCoro::Task<qint64> correctAttemptsByCourse(qint64 courseId) = 0;
    virtual QCoro::Task<qint64> attemptsByCourseTopic(qint64 courseId, qint64 topicId) = 0;
    virtual QCoro::Task<qint64> correctAttemptsByCourseTopic(qint64 courseId, qint64 topicId) = 0;
    virtual QCoro::Task<std::optional<IdMap<UserPerformance>>> cachedAnalysis() = 0;
    virtual QCoro::Task<void> cacheAnalysis(IdMap<UserPerformance> analysis) = 0;
    // The chosen subjects of the active package (subject id in decimal -> label); fails without
    // an active package.
    virtual QCoro::Task<SubjectChoices> userSubjects() = 0;

    static PerformanceSources &processDefault();
};
