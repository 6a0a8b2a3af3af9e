/*
 * Builds the tallies topic by topic: two awaited counts from PerformanceSources, paired with the
 * question count the topic itself carries.
 */
#include "analyze_topics_performance.h"

#include "performance_sources.h"

#include <qcoro/qcorotask.h>

AnalyzeTopicsPerformance::AnalyzeTopicsPerformance(qint64 courseId, std::vector<Topic> topics)
    : _courseId(courseId)
    , _topics(std::move(topics))
{
}

QCoro::Task<IdMap<UserPerformance>> AnalyzeTopicsPerformance::run() const
{
    PerformanceSources &sources = PerformanceSources::instance();
    IdMap<UserPerformance> analysis;
    // A failing query ends the whole run with its exception, so a caller gets every topic or no
    // map.
    for (const Topic &topic : _topics) {
        const qint64 attempts = co_await sources.attemptsByCourseTopic(_courseId, topic.id);
        const qint64 correct = co_await sources.correctAttemptsByCourseTopic(_courseId, topic.id);
        analysis.insert(topic.id, UserPerformance(attempts, correct, topic.questions_count));
    }
    co_return analysis;
}
