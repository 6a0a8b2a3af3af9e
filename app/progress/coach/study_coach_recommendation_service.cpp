/*
 * Derives a readiness percentage and a ranked list of weak topics from the snapshot passed in,
 * without changing it. Readiness is built from weighted parts; a part without data is left out and
 * the total is divided by the weights actually present, so missing data does not count as zero.
 */
#include "study_coach_recommendation_service.h"

#include <QSet>
#include <QTimeZone>

#include <algorithm>

namespace {

struct WeightedScore
{
    double value;
    double weight;
};

double clampScore(double value)
{
    return std::clamp(value, 0.0, 100.0);
}

}

double StudyCoachRecommendationService::readinessScore(const StudyCoachContext &context) const
{
    std::vector<WeightedScore> parts;
    if (context.attemptCount > 0 || context.examResultCount > 0)
        parts.push_back({ clampScore(context.accuracy), 0.5 });
    if (!context.localContents.empty()) {
        QSet<qint64> topics;
        for (const StudyCoachLocalContent &content : context.localContents) {
            if (content.topicId)
                topics.insert(*content.topicId);
        }
        // Weak topics come from the answers and may include topics that are not installed, so
        // their number is capped at the installed count below. With 10 installed and 3 weak topics
        // the part is 70.
        QSet<qint64> weak;
        for (const WeakTopicSummary &topic : context.weakTopics)
            weak.insert(topic.topicId);
        const double installed = double(topics.size());
        // More weak topics mean less readiness: the share of installed topics that are not weak.
        const double value =
            installed == 0 ? 0.0 : 100.0 - std::min(double(weak.size()), installed) / installed * 100.0;
        parts.push_back({ clampScore(value), 0.2 });
    }
    // Added unconditionally, so an empty context scores 0 / 0.15 = 0.
    parts.push_back({ clampScore(std::min(double(context.streakDays) * 20.0, 100.0)), 0.15 });
    if (!context.subjectPerformances.empty()) {
        double sum = 0;
        for (const SubjectPerformanceSummary &subject : context.subjectPerformances)
            sum += subject.accuracy();
        parts.push_back({ clampScore(sum / double(context.subjectPerformances.size())), 0.15 });
    }
    double total = 0;
    double weights = 0;
    for (const WeightedScore &part : parts) {
        total += part.value * part.weight;
        weights += part.weight;
    }
    // With only an accuracy of 60 and a streak of 2 days, this is (60 x 0.5 + 40 x 0.15) / 0.65,
    // about 55.4.
    return weights <= 0 ? 0.0 : total / weights;
}

std::vector<WeakTopicSummary> StudyCoachRecommendationService::weakTopics(const StudyCoachContext &context,
                                                                          int limit) const
{
    std::vector<WeakTopicSummary> topics = context.weakTopics;
    const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc());
    // Full ties keep the order the context gave them, because the sort is stable.
    std::stable_sort(topics.begin(), topics.end(), [&epoch](const WeakTopicSummary &a, const WeakTopicSummary &b) {
        if (a.accuracy() != b.accuracy())
            return a.accuracy() < b.accuracy();
        if (a.wrong != b.wrong)
            return a.wrong > b.wrong;
        return a.lastWrongAt.value_or(epoch) > b.lastWrongAt.value_or(epoch);
    });
    // A negative limit leaves the list uncut.
    if (limit >= 0 && topics.size() > std::size_t(limit))
        topics.resize(std::size_t(limit));
    return topics;
}
