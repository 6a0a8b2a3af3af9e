#pragma once

#include "post_exam_review_summary.h"

class ExamCourse;

// Sorts the questions of one marked subject into wrong, unanswered, slow and correct-but-slow,
// sets the slow threshold from the learner's own pace (1.5 times the mean seconds of the answered
// questions, rounded, kept within 45 to 120) and ranks the topics by the marks lost in them (then
// by seconds, then by first loss). Stateless and synchronous; reads nothing but the subject. The
// summary points into the subject: it must not outlive it.
class PostExamReviewAnalyzer
{
public:
    static constexpr int minimumSlowSeconds = 45;
    static constexpr int maximumSlowSeconds = 120;

    PostExamReviewSummary analyze(const ExamCourse &subject) const;
    // The threshold for a mean answering time in seconds.
    static int slowThreshold(double meanSeconds);
};
