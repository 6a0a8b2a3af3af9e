/*
 * Answers the performance tallies from storage: the counts come from a QuestionAttemptDb made for
 * each call, the cached analysis from the shared CacheHandler and the chosen subjects from the
 * active package. The class has no fields, so it carries nothing over from one call to the next.
 */
#include "performance_sources.h"

#include "content/readers/file_reader.h"
#include "model/packages/package.h"
#include "storage/practice/cache_handler.h"
#include "storage/practice/question_attempt_db.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

namespace {

class StoredPerformance final : public PerformanceSources
{
public:
    QCoro::Task<qint64> attemptsByCourse(qint64 courseId) override
    {
        // The temporary lives until the awaited expression is complete, so the database object
        // outlasts its query.
        co_return co_await QuestionAttemptDb().getAttemptsByCourse(courseId);
    }
    QCoro::Task<qint64> correctAttemptsByCourse(qint64 courseId) override
    {
        co_return co_await QuestionAttemptDb().getCorrectAttemptsByCourse(courseId);
    }
    QCoro::Task<qint64> attemptsByCourseTopic(qint64 courseId, qint64 topicId) override
    {
        co_return co_await QuestionAttemptDb().getAttemptsByCourseTopic(courseId, topicId);
    }
    QCoro::Task<qint64> correctAttemptsByCourseTopic(qint64 courseId, qint64 topicId) override
    {
        co_return co_await QuestionAttemptDb().getCorrectAttemptsByCourseTopic(courseId, topicId);
    }
    QCoro::Task<std::optional<IdMap<UserPerformance>>> cachedAnalysis() override
    {
        co_return co_await CacheHandler::instance().getPerformanceAnalysis();
    }
    QCoro::Task<void> cacheAnalysis(IdMap<UserPerformance> analysis) override
    {
        co_await CacheHandler::instance().setPerformanceAnalysis(std::move(analysis));
    }
    QCoro::Task<SubjectChoices> userSubjects() override
    {
        // Held in the coroutine frame, this pointer keeps the package alive during the read, even
        // if another package becomes active meanwhile.
        const std::shared_ptr<Package> package = FileReader::activePackage();
        if (!package)
            throw StateError(QStringLiteral("No package is active."));
        co_return co_await package->userSubjects();
    }
};

}

PerformanceSources &PerformanceSources::processDefault()
{
    static StoredPerformance stored;
    return stored;
}
