/*
 * Derives the weakest topic and the combined question lists from the stored lists on each call,
 * returning copies.
 */
#include "post_exam_review_summary.h"

std::optional<ReviewTopicInsight> PostExamReviewSummary::weakestTopic() const
{
    if (topicInsights.empty())
        return std::nullopt;
    // The first entry is the weakest only because the analyzer has sorted the list; a reordering
    // there would change the answer here.
    return topicInsights.front();
}

std::vector<ReviewQuestionInsight> PostExamReviewSummary::retryQuestions() const
{
    std::vector<ReviewQuestionInsight> questions = wrongQuestions;
    questions.insert(questions.end(), unattemptedQuestions.begin(), unattemptedQuestions.end());
    return questions;
}

std::vector<ReviewQuestionInsight> PostExamReviewSummary::queueCandidates() const
{
    std::vector<ReviewQuestionInsight> questions = retryQuestions();
    questions.insert(questions.end(), correctButSlowQuestions.begin(), correctButSlowQuestions.end());
    return questions;
}
