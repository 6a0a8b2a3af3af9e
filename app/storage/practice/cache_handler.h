#pragma once

#include "cache_db.h"
#include "model/content/course.h"
#include "model/json/json_types.h"
#include "model/practice/user_performance.h"
#include "support/replaceable.h"

#include <qcoro/qcorofwd.h>

#include <optional>
#include <vector>

// The typed front of the cache: the subject list of an exam content (global, served for 7 whole
// days after it was written) and the learner's performance analyses by subject and by topic
// (user scope, no age limit). A stored value that cannot be decoded counts as absent: the row is
// deleted and logged, so one bad row cannot break the pages that read it.
class CacheHandler : public Replaceable<CacheHandler>
{
public:
    QCoro::Task<void> setCourseList(qint64 examContentId, std::vector<Course> courses);
    // None when there is no row, it is older than 7 whole days, or it cannot be read (any error).
    QCoro::Task<std::optional<std::vector<Course>>> getCoursesList(qint64 examContentId);
    QCoro::Task<void> deleteCourseList(qint64 examContentId);

    // Subject id -> tally.
    QCoro::Task<void> setPerformanceAnalysis(IdMap<UserPerformance> analysis);
    QCoro::Task<std::optional<IdMap<UserPerformance>>> getPerformanceAnalysis();
    QCoro::Task<void> deletePerformanceAnalysis();

    // Topic id -> tally, for one subject.
    QCoro::Task<void> setCoursePerformanceAnalysis(qint64 courseId, IdMap<UserPerformance> analysis);
    QCoro::Task<std::optional<IdMap<UserPerformance>>> getCoursePerformanceAnalysis(qint64 courseId);
    QCoro::Task<void> deleteCoursePerformanceAnalysis(qint64 courseId);
    // The keys of the overall analysis and of these subjects' analyses (for CacheDb::deleteKeys).
    static QStringList performanceAnalysisKeys(const std::vector<qint64> &courseIds);

    static constexpr int courseListMaxAgeDays = 7;

private:
    friend Replaceable<CacheHandler>;
    // The one shared instance, made on first use.
    static CacheHandler &processDefault();

    CacheHandler() = default;

    static QString _getCourseListKey(qint64 examContentId);
    static QString _getCoursePerformanceKey(qint64 courseId);

    static QCoro::Task<void> _setAnalysis(QString key, IdMap<UserPerformance> analysis);
    static QCoro::Task<std::optional<IdMap<UserPerformance>>> _getAnalysis(QString key);
    // Deletes a row that could not be decoded; a failure to delete is logged, not thrown.
    static QCoro::Task<void> _dropUnreadable(Cache row, CacheScope scope, QString reason);
};
