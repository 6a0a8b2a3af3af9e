/*
 * Builds the list of the app's page routes: the name a page is reached by, the argument it takes,
 * and the QML module and file it comes from. Three small helpers each fix one way of treating the
 * argument; loads() then names the module and file, and stepInsideFlow() marks some of the
 * entries. The code only describes pages and opens none of them. Navigating code refers to a route
 * by its text, as the splash controller does with "/user-details-page", so a name changed here has
 * to change in those calls too.
 */
#include "route_table.h"

namespace {

// Describes a page that is opened without an argument, such as "/" or "/games". It takes no type
// parameter, so an entry made here cannot name one by mistake; a page that starts to need a value
// has to move to required() or optional(). The first page of a flow is often of this kind while
// the later ones are not: "/speed-challenge-intro" takes nothing, but "/speed-challenge-countdown"
// after it requires the controller.
RouteEntry none(const char *name, const char *page)
{
    // The values are matched by position, so their order has to follow RouteEntry: name, page,
    // argument kind, argument type, passing, then two more that start out empty. A member added to
    // RouteEntry or moved within it means going through all three helpers. The empty braces in the
    // fourth place are the missing argument type. Passing is still given as Unchanged, although
    // there is no argument for it to apply to.
    return { QString::fromUtf8(name),
             QString::fromUtf8(page),
             RouteArgumentKind::None,
             {},
             RouteArgumentPassing::Unchanged,
             {},
             {} };
}

// Describes a page that has to be given an argument, with its type as the third parameter. Callers
// elsewhere have to keep to it: "/startup-error-page" is listed with "Map", and the splash
// controller sends it a QVariantMap holding step, detail and logPath. In the same way
// "course-performance-page" is listed with "CoursePerformanceDto", and StudyDestinations fills
// such an object before it pushes the route. A caller that may have nothing to send needs
// optional() instead.
RouteEntry required(const char *name, const char *page, const char *type)
{
    // The type is kept as text, so the compiler does not compare it with what callers send or
    // notice when a class is renamed. Some of the texts are class names, such as "TheoryExam";
    // others are general words, such as "int", "String", "List" and "Map". Passing is fixed to
    // Unchanged, with no parameter to alter it, so a required argument that needs other handling
    // would need a further parameter here, as optional() has.
    return { QString::fromUtf8(name),
             QString::fromUtf8(page),
             RouteArgumentKind::Required,
             QString::fromUtf8(type),
             RouteArgumentPassing::Unchanged,
             {},
             {} };
}

// Describes a page that can be opened with or without its argument. "/user-details-page" shows why
// the kind is needed: the splash controller goes there with no argument when no profile is stored,
// yet the entry still names "User" for callers that have one. The last parameter has a default, so
// most calls leave it out; "/feedback-page" is the only entry that sets it, to Dropped. Changing
// the default would therefore change every other optional route at once.
RouteEntry optional(const char *name, const char *page, const char *type,
                    RouteArgumentPassing passing = RouteArgumentPassing::Unchanged)
{
    // Two calls show the outcome. The one for "/home" gives the page "HomePage", the kind
    // Optional, the type "int" and, from the default, the passing Unchanged. The one for
    // "/feedback-page" gives the type "User" and the passing Dropped, so its entry still records
    // which argument callers may send. As in the other helpers, the last two places stay empty at
    // this point.
    return { QString::fromUtf8(name),
             QString::fromUtf8(page),
             RouteArgumentKind::Optional,
             QString::fromUtf8(type),
             passing,
             {},
             {} };
}

}

// Each call builds the whole list afresh and returns it by value. Nothing is cached or shared
// between calls, so a caller may change its own list without touching another's, and one that
// looks up routes often does better to keep the list than to call again. The result depends on no
// setting, edition or profile: the same entries come back whenever it is called, even before the
// settings have been read.
QList<RouteEntry> routeTable()
{
    // To add a page, pick the helper by its argument, then name the module and the file's path
    // within it. The page name equals the file's base name throughout, as with "StreakPage" and
    // "streak/StreakPage.qml", but the route name can differ: "/exam-deep-link" loads
    // ExamLaunchPage. Most names begin with a slash and a few, such as "list-challenge-events", do
    // not, so copy the exact spelling into calls. The module does not follow from the name either:
    // "/theory-exam-page" is in BrightPath.Exam, "/prepare-theory-exam-page" in
    // BrightPath.Prepare.
    return {
        optional("/home", "HomePage", "int").loads("BrightPath.Shell", "home/HomePage.qml"),
        none("/", "SplashScreenPage").loads("BrightPath.Shell", "home/SplashScreenPage.qml"),
        none("/about-page", "AboutPage").loads("BrightPath.Shell", "about/AboutPage.qml"),
        optional("/user-details-page", "UserDetailsPage", "User")
            .loads("BrightPath.Core", "profiles/UserDetailsPage.qml"),
        none("/user-switcher-page", "UserSwitcherPage").loads("BrightPath.Core", "profiles/UserSwitcherPage.qml"),
        optional("/user-profile-form-page", "UserProfileFormPage", "User")
            .loads("BrightPath.Core", "profiles/UserProfileFormPage.qml"),
        required("/select-event-courses", "SelectEventCoursePage", "Event")
            .loads("BrightPath.Prepare", "events/SelectEventCoursePage.qml"),
        required("/exam-page", "ExamPage", "ExamPageDto").loads("BrightPath.Exam", "page/ExamPage.qml"),
        required("/theory-exam-page", "TheoryExamPage", "TheoryExam")
            .loads("BrightPath.Exam", "theory/TheoryExamPage.qml"),
        required("/select-exam-course-page", "SelectExamCoursePage", "int")
            .loads("BrightPath.Prepare", "exam_course/SelectExamCoursePage.qml"),
        required("/prepare-exam-page", "PrepareExamPage", "ExamPrepareDto")
            .loads("BrightPath.Prepare", "prepare_exam/PrepareExamPage.qml"),
        required("/prepare-theory-exam-page", "PrepareTheoryExamPage", "ExamPrepareDto")
            .loads("BrightPath.Prepare", "theory/PrepareTheoryExamPage.qml"),
        optional("/feedback-page", "FeedbackPage", "User", RouteArgumentPassing::Dropped)
            .loads("BrightPath.Community", "feedback/FeedbackPage.qml"),
        none("/list-saved-result-page", "ListSavedResultsPage")
            .loads("BrightPath.Exam", "results/ListSavedResultsPage.qml"),
        none("/list-bookmarked-questions-page", "ListBookmarkedQuestionsPage")
            .loads("BrightPath.Prepare", "bookmarks/ListBookmarkedQuestionsPage.qml"),
        required("/question-search-page", "QuestionSearchPage", "ExamContent")
            .loads("BrightPath.Prepare", "search/QuestionSearchPage.qml"),
        required("/search-question-preview-page", "SearchQuestionPreviewPage", "QuestionSearchResult")
            .loads("BrightPath.Prepare", "search/SearchQuestionPreviewPage.qml"),
        required("/list-novel-page", "ListLiteratureNovels", "ExamContent")
            .loads("BrightPath.Prepare", "literature/ListLiteratureNovels.qml"),
        none("/list-reading-text-chapters-page", "ListReadingTextChapters")
            .loads("BrightPath.Prepare", "literature/ListReadingTextChapters.qml"),
        required("/select-practice-type-page", "SelectPracticeTypePage", "SelectPracticeTypeParam")
            .loads("BrightPath.Prepare", "practice_type/SelectPracticeTypePage.qml"),
        required("/select-theory-exam-course-page", "SelectTheoryExamCoursePage", "int")
            .loads("BrightPath.Prepare", "theory/SelectTheoryExamCoursePage.qml"),
        required("/display-html-page", "DisplayHtmlPage", "HtmlPageFile")
            .loads("BrightPath.Content", "display/DisplayHtmlPage.qml"),
        required("/list-courses-page", "ListCoursesPage", "ListCourseDetail")
            .loads("BrightPath.Prepare", "courses/ListCoursesPage.qml"),
        required("/list-theory-courses-page", "ListTheoryCoursesPage", "ListCourseDetail")
            .loads("BrightPath.Prepare", "courses/ListTheoryCoursesPage.qml"),
        required("/list-courses-grid-page", "ListCoursesGridPage", "ListCourseDetail")
            .loads("BrightPath.Prepare", "study/ListCoursesGridPage.qml"),
        required("/list-topics-page", "ListTopicsPage", "ListTopicDetail")
            .loads("BrightPath.Prepare", "study/ListTopicsPage.qml"),
        required("/select-practice-topic-page", "SelectPracticeTopicPage", "SelectPracticeTopicArg")
            .loads("BrightPath.Prepare", "topic_practice/SelectPracticeTopicPage.qml"),
        required("/prepare-topic-practice-page", "PrepareTopicPracticePage", "SelectPracticeTopicArg")
            .loads("BrightPath.Prepare", "topic_practice/PrepareTopicPracticePage.qml"),
        required("/prepare-theory-topic-practice-page", "PrepareTheoryTopicPracticePage", "SelectPracticeTopicArg")
            .loads("BrightPath.Prepare", "topic_practice/PrepareTheoryTopicPracticePage.qml"),
        required("/exam-preview-page", "ExamPreviewPage", "ExamResult")
            .loads("BrightPath.Exam", "review/ExamPreviewPage.qml"),
        required("/exam-course-preview-page", "ExamCoursePreviewPage", "ExamCoursePreviewArgs")
            .loads("BrightPath.Exam", "review/ExamCoursePreviewPage.qml"),
        required("/preview-bookmarked-question-page", "PreviewBookmarkedQuestion", "BookmarkedQuestion")
            .loads("BrightPath.Exam", "review/PreviewBookmarkedQuestion.qml"),
        none("/event-exam-completed-message-page", "EventExamCompletedMessage")
            .loads("BrightPath.Exam", "completion/EventExamCompletedMessage.qml"),
        none("list-challenge-events", "ListChallengeEvents")
            .loads("BrightPath.Community", "challenge/ListChallengeEvents.qml"),
        required("select-challenge-courses", "SelectChallengeCoursesPage", "Event")
            .loads("BrightPath.Community", "challenge/SelectChallengeCoursesPage.qml"),
        required("list-challenge-leaderboard-page", "ChallengeLeaderboardPage", "Event")
            .loads("BrightPath.Community", "challenge/ChallengeLeaderboardPage.qml"),
        required("/subject-result-details-page", "SubjectResultDetailPage", "SubjectResultDetailArgs")
            .loads("BrightPath.Exam", "subject_detail/SubjectResultDetailPage.qml"),
        required("/prepare-retake-exam-page", "PrepareRetakeExamPage", "RetakeExamDto")
            .loads("BrightPath.Prepare", "retake/PrepareRetakeExamPage.qml"),
        none("/contact-us-page", "ContactUsPage").loads("BrightPath.Core", "about/ContactUsPage.qml"),
        none("/forum-create-thread", "CreateThreadPage").loads("BrightPath.Community", "forum/CreateThreadPage.qml"),
        none("/forum-list-threads", "ListThreadsPage").loads("BrightPath.Community", "forum/ListThreadsPage.qml"),
        required("/forum-show-threads", "ShowThreadPage", "Thread")
            .loads("BrightPath.Community", "forum/ShowThreadPage.qml"),
        required("course-performance-page", "CoursePerformancePage", "CoursePerformanceDto")
            .loads("BrightPath.Progress", "analysis/CoursePerformancePage.qml"),
        required("topic-performance-detail-page", "TopicPerformanceDetailPage", "CourseTopicPerformance")
            .loads("BrightPath.Progress", "analysis/TopicPerformanceDetailPage.qml"),
        none("/practice-reminder-settings", "PracticeReminderSettingsPage")
            .loads("BrightPath.Progress", "reminders/PracticeReminderSettingsPage.qml"),
        none("/study-plan-onboarding", "StudyPlanOnboardingPage")
            .loads("BrightPath.Progress", "study_plan/StudyPlanOnboardingPage.qml"),
        none("/study-coach", "StudyCoachScreen").loads("BrightPath.Progress", "coach/StudyCoachScreen.qml"),
        optional("/progress-report", "ProgressReportPage", "ProgressReportPageArgs")
            .loads("BrightPath.Progress", "report/ProgressReportPage.qml"),
        none("/games", "GamesScreen").loads("BrightPath.Games", "hub/GamesScreen.qml"),
        none("/word-challenge", "WordChallengeScreen")
            .loads("BrightPath.Games", "word_challenge/WordChallengeScreen.qml"),
        none("/speed-challenge-intro", "SpeedChallengeIntroScreen")
            .loads("BrightPath.Games", "speed_cbt_challenge/screens/SpeedChallengeIntroScreen.qml"),
        required("/speed-challenge-countdown", "SpeedChallengeCountdownScreen", "SpeedChallengeController")
            .loads("BrightPath.Games", "speed_cbt_challenge/screens/SpeedChallengeCountdownScreen.qml"),
        required("/speed-challenge-play", "SpeedChallengePlayScreen", "SpeedChallengeController")
            .loads("BrightPath.Games", "speed_cbt_challenge/screens/SpeedChallengePlayScreen.qml"),
        required("/speed-challenge-result", "SpeedChallengeResultScreen", "SpeedChallengeController")
            .loads("BrightPath.Games", "speed_cbt_challenge/screens/SpeedChallengeResultScreen.qml"),
        required("/speed-challenge-review", "SpeedChallengeReviewScreen", "SpeedChallengeResult")
            .loads("BrightPath.Games", "speed_cbt_challenge/screens/SpeedChallengeReviewScreen.qml"),
        none("/maths-sprint-intro", "MathsSprintIntroScreen")
            .loads("BrightPath.Games", "maths_sprint/screens/MathsSprintIntroScreen.qml"),
        required("/maths-sprint-countdown", "MathsSprintCountdownScreen", "MathsSprintController")
            .loads("BrightPath.Games", "maths_sprint/screens/MathsSprintCountdownScreen.qml"),
        required("/maths-sprint-play", "MathsSprintPlayScreen", "MathsSprintController")
            .loads("BrightPath.Games", "maths_sprint/screens/MathsSprintPlayScreen.qml"),
        required("/maths-sprint-result", "MathsSprintResultScreen", "MathsSprintController")
            .loads("BrightPath.Games", "maths_sprint/screens/MathsSprintResultScreen.qml"),
        required("/maths-sprint-review", "MathsSprintReviewScreen", "MathsSprintResult")
            .loads("BrightPath.Games", "maths_sprint/screens/MathsSprintReviewScreen.qml"),
        required("/flash-card-practice-page", "FlashCardPracticePage", "FlashCardPracticeDto")
            .loads("BrightPath.Prepare", "flash_cards/FlashCardPracticePage.qml"),
        none("/notifications-page", "NotificationsPage")
            .loads("BrightPath.Community", "notifications/NotificationsPage.qml"),
        none("/streak", "StreakPage").loads("BrightPath.Progress", "streak/StreakPage.qml"),
        required("/exam-deep-link", "ExamLaunchPage", "String").loads("BrightPath.Exam", "links/ExamLaunchPage.qml"),
        required("/theory-exam-preview-page", "TheoryExamPreviewPage", "TheoryExamResult")
            .loads("BrightPath.Exam", "theory/TheoryExamPreviewPage.qml")
            .stepInsideFlow(),
        required("/theory-subject-result-detail-page", "TheorySubjectResultDetailPage", "TheoryExamController")
            .loads("BrightPath.Exam", "theory/TheorySubjectResultDetailPage.qml")
            .stepInsideFlow(),
        required("/prepare-external-exam-page", "PrepareExternalExamPage", "ExamPrepareDto")
            .loads("BrightPath.Prepare", "retake/PrepareExternalExamPage.qml")
            .stepInsideFlow(),
        required("/list-exam-content-page", "ListExamContentPage", "List")
            .loads("BrightPath.Prepare", "tiles/ListExamContentPage.qml")
            .stepInsideFlow(),
        required("/show-package-content-page", "ShowPackageContentPage", "PackageSetupArgs")
            .loads("BrightPath.Content", "setup/ShowPackageContentPage.qml")
            .stepInsideFlow(),
        required("/topic-performance-page", "TopicPerformancePage", "TopicPerformancePageArgs")
            .loads("BrightPath.Progress", "analysis/TopicPerformancePage.qml")
            .stepInsideFlow(),
        required("/readiness-by-subject-page", "ReadinessBySubject", "Map")
            .loads("BrightPath.Progress", "analysis/ReadinessBySubject.qml")
            .stepInsideFlow(),
        required("/overall-readiness-page", "OverallReadiness", "int")
            .loads("BrightPath.Progress", "analysis/OverallReadiness.qml")
            .stepInsideFlow(),
        optional("/tutorial-centers-page", "TutorialCentersPage", "String")
            .loads("BrightPath.Community", "tutors/TutorialCentersPage.qml")
            .stepInsideFlow(),
        none("/select-guidance-options-page", "SelectGuidanceOptions")
            .loads("BrightPath.Community", "guidance/SelectGuidanceOptions.qml")
            .stepInsideFlow(),
        required("/guidance-select-university-page", "GuidanceSelectUniScreen", "GuidanceState")
            .loads("BrightPath.Community", "guidance/GuidanceSelectUniScreen.qml")
            .stepInsideFlow(),
        required("/guidance-university-offering-page", "GuidanceUniOffering", "GuidanceState")
            .loads("BrightPath.Community", "guidance/GuidanceUniOffering.qml")
            .stepInsideFlow(),
        required("/guidance-department-page", "DepartmentGuidanceScreen", "GuidanceState")
            .loads("BrightPath.Community", "guidance/DepartmentGuidanceScreen.qml")
            .stepInsideFlow(),
        required("/guidance-department-info-page", "GuidanceDepartmentInfo", "GuidanceState")
            .loads("BrightPath.Community", "guidance/GuidanceDepartmentInfo.qml")
            .stepInsideFlow(),
        required("/guidance-career-page", "CareerGuidance", "GuidanceState")
            .loads("BrightPath.Community", "guidance/CareerGuidance.qml")
            .stepInsideFlow(),
        required("/guidance-career-departments-page", "GuidanceCareerDepartments", "GuidanceState")
            .loads("BrightPath.Community", "guidance/GuidanceCareerDepartments.qml")
            .stepInsideFlow(),
        none("/list-theory-saved-result-page", "ListTheorySavedResult")
            .loads("BrightPath.Exam", "theory/ListTheorySavedResult.qml"),
        none("/select-tutor-type-page", "SelectTutorTypePage")
            .loads("BrightPath.Community", "tutors/SelectTutorTypePage.qml"),
        // The package picker: at start-up with no package, or from the drawer on the way to a
        // package's set-up.
        none("/select-package-page", "SelectPackagePage")
            .loads("BrightPath.Content", "picker/SelectPackagePage.qml")
            .stepInsideFlow(),
        // A start-up that failed past the window's first view: its step, the failure and the log.
        required("/startup-error-page", "StartupErrorView", "Map")
            .loads("BrightPath.Core", "init/StartupErrorView.qml")
            .stepInsideFlow(),
    };
}
