#pragma once

#include <functional>

class ExamContent;

// Where the home dashboard, its feature list and the side drawer send the learner: the pages of
// exam preparation, progress analytics and community services that several shell parts share.
class StudyDestinations
{
public:
    using ExamContentAction = std::function<void(const ExamContent &)>;

    // What the destinations do; an empty member takes the feature's own page. Tests record the
    // learner's way there instead (setDefaultSources).
    struct Sources
    {
        ExamContentAction flashCards;
        ExamContentAction coursePerformance;
        std::function<void()> scorePrediction;
    };
    static void setDefaultSources(Sources sources);

    // The flash-card subject dialog of an exam content (exam preparation).
    static void openFlashCards(const ExamContent &examContent);
    // The performance analysis of an exam content, "course-performance-page" (progress analytics).
    static void openCoursePerformance(const ExamContent &examContent);
    // The readiness estimate: the exam-content chooser, then the readiness page (progress analytics).
    static void showScorePredictionPage();
    // The page "Get a Tutor" (community services).
    static void openTutorPage();
};
