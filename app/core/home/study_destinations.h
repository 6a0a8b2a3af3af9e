#pragma once

#include <QUrl>

#include <functional>

class ExamContent;

// Where the home dashboard, its feature list and the side drawer send the learner when the
// destination belongs to a later layer (exam preparation, progress analytics, community). Each
// layer installs its destination at start-up; until then a destination without a route does
// nothing and one with a page shows the placeholder page.
class StudyDestinations
{
public:
    using ExamContentAction = std::function<void(const ExamContent &)>;

    // The flash-card subject dialog of an exam content (exam preparation).
    static void setFlashCards(ExamContentAction open);
    static void openFlashCards(const ExamContent &examContent);

    // The performance analysis of an exam content, "course-performance-page" (progress analytics).
    static void setCoursePerformance(ExamContentAction open);
    static void openCoursePerformance(const ExamContent &examContent);

    // The readiness estimate: the exam-content chooser, then the readiness page (progress analytics).
    static void setScorePrediction(std::function<void()> open);
    static void showScorePredictionPage();

    // The page "Get a Tutor", pushed without a route (community services).
    static void setTutorPage(const QUrl &page);
    static QUrl tutorPage();
    static void openTutorPage();

    // The view of the home shell's Forum tab (community services); empty until installed, and
    // the tab shows its placeholder.
    static void setForumTab(const QUrl &view);
    static QUrl forumTab();

    // The view of the home shell's Tutor tab, the teacher-event code entry (exam engine); empty
    // until installed.
    static void setTutorTab(const QUrl &view);
    static QUrl tutorTab();

    // The placeholder page of a destination that is not in the program yet, named after it (with
    // the exam content's id as its argument when there is one). What the open functions above
    // show until their layer installs the destination.
    static void openPlaceholder(const QString &pageName, qint64 examContentId = 0);

    // Forgets every installed destination (tests).
    static void reset();
};
