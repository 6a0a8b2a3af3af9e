/*
 * Walks a subject's questions twice. The first pass adds up the time of the answered ones to set
 * the slow threshold; the second files each question into the lists and books its lost mark on its
 * topic. The topic tallies are then ranked and turned into insights, whose first entry the summary
 * treats as the weakest topic.
 */
#include "post_exam_review_analyzer.h"

#include "model/exam/exam_course.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// An answer of nothing but spaces counts as none, so the question is unattempted rather than
// wrong.
bool hasAnswer(const QuestionActivity *activity)
{
    return activity && activity->attempt && !activity->attempt->trimmed().isEmpty();
}

// The tally of one topic while the questions are walked.
struct TopicLostMarkStats
{
    qint64 topicId = 0;
    const Topic *topic = nullptr;
    int lostMarks = 0;
    qint64 seconds = 0;
};

}

int PostExamReviewAnalyzer::slowThreshold(double meanSeconds)
{
    // A mean of 50 gives 75; 20 gives 30, raised to 45; 100 gives 150, cut to 120. The type of
    // clamp is spelled out because the bounds are int and the rounded value is long.
    const long rounded = std::lround(meanSeconds * 1.5); // halves away from zero
    return int(std::clamp<long>(rounded, minimumSlowSeconds, maximumSlowSeconds));
}

PostExamReviewSummary PostExamReviewAnalyzer::analyze(const ExamCourse &subject) const
{
    PostExamReviewSummary summary;
    // Without a question list the summary keeps its defaults: empty lists and a threshold of 45.
    if (!subject.questions)
        return summary;
    const std::vector<Question> &questions = *subject.questions;

    std::unordered_map<qint64, const Topic *> topics;
    if (subject.course.topics)
        for (const Topic &topic : *subject.course.topics)
            topics[topic.id] = &topic; // a later topic of the same id wins

    // The threshold must be known before a question can be called slow, hence a pass of its own.
    // Answered times of 40, 60 and 110 seconds have a mean of 70 and a threshold of 105, so only
    // the last is slow. Time spent on unanswered questions stays out of the mean.
    qint64 answeredSeconds = 0;
    int answered = 0;
    for (const Question &question : questions) {
        const QuestionActivity *activity = subject.questionAttemptHandler.getActivity(question);
        if (hasAnswer(activity)) {
            answeredSeconds += activity->time_spent;
            ++answered;
        }
    }
    summary.slowThresholdSeconds = slowThreshold(answered ? double(answeredSeconds) / answered : 0.0);

    std::vector<TopicLostMarkStats> tallies; // in the order of first loss
    std::unordered_map<qint64, std::size_t> tallyOf;
    const auto recordLostMark = [&](const Question &question, qint64 seconds) {
        // A question without a topic still appears in the lists, but no topic is charged for it.
        if (!question.topic_id)
            return;
        const qint64 id = *question.topic_id;
        // The map holds positions, not pointers, since tallies may move its elements as it grows.
        // For a new id the stored position is the slot pushed just below; for a known id emplace
        // changes nothing.
        auto [it, added] = tallyOf.emplace(id, tallies.size());
        if (added) {
            const auto topic = topics.find(id);
            tallies.push_back({ id, topic == topics.end() ? nullptr : topic->second, 0, 0 });
        }
        TopicLostMarkStats &tally = tallies[it->second];
        ++tally.lostMarks;
        tally.seconds += seconds;
    };

    for (std::size_t i = 0; i < questions.size(); ++i) {
        const Question &question = questions[i];
        const QuestionActivity *activity = subject.questionAttemptHandler.getActivity(question);
        const bool correct = activity && activity->isCorrectFor(question.answer);
        const qint64 seconds = activity ? activity->time_spent : 0;
        const ReviewQuestionInsight insight { &question, activity, int(i) + 1, correct };
        if (!hasAnswer(activity)) {
            summary.unattemptedQuestions.push_back(insight);
            recordLostMark(question, seconds);
        } else if (!correct) {
            summary.wrongQuestions.push_back(insight);
            recordLostMark(question, seconds);
        }
        // Tested apart from the outcome, so a wrong or unanswered question can be listed as slow
        // too.
        if (seconds >= summary.slowThresholdSeconds) {
            summary.slowQuestions.push_back(insight);
            if (correct)
                summary.correctButSlowQuestions.push_back(insight);
        }
    }

    // With A at 2 marks and 80 seconds, B at 3 and 30, C at 2 and 95, the order is B, C, A. The
    // stable sort keeps full ties in the order of first loss.
    std::stable_sort(tallies.begin(), tallies.end(), [](const TopicLostMarkStats &a, const TopicLostMarkStats &b) {
        if (a.lostMarks != b.lostMarks)
            return a.lostMarks > b.lostMarks;
        return a.seconds > b.seconds;
    });
    summary.topicInsights.reserve(tallies.size());
    for (const TopicLostMarkStats &tally : tallies) {
        ReviewTopicInsight insight;
        insight.title = tally.topic ? tally.topic->title : QStringLiteral("Topic %1").arg(tally.topicId);
        if (tally.topic)
            insight.topic = *tally.topic;
        insight.lostMarks = tally.lostMarks;
        insight.secondsSpent = tally.seconds;
        summary.topicInsights.push_back(std::move(insight));
    }
    return summary;
}
