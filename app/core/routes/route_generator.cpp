#include "route_generator.h"

#include <QFile>
#include <QMetaProperty>
#include <QObject>
#include <QReadWriteLock>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using RouteKind = RouteArgumentKind;

RouteEntry none(const char *name, const char *page)
{
    return { QString::fromUtf8(name), QString::fromUtf8(page), RouteKind::None, {}, RouteArgumentPassing::Unchanged, {}, {}, false };
}

RouteEntry required(const char *name, const char *page, const char *type)
{
    return { QString::fromUtf8(name), QString::fromUtf8(page), RouteKind::Required, QString::fromUtf8(type),
             RouteArgumentPassing::Unchanged, {}, {}, false };
}

RouteEntry optional(const char *name, const char *page, const char *type,
                    RouteArgumentPassing passing = RouteArgumentPassing::Unchanged)
{
    return { QString::fromUtf8(name), QString::fromUtf8(page), RouteKind::Optional, QString::fromUtf8(type), passing, {}, {}, false };
}

QList<RouteEntry> buildTable()
{
    return {
        optional("/home", "HomePage", "int").loads("BrightPath.Core", "home/HomePage.qml"),
        none("/", "SplashScreenPage").loads("BrightPath.Core", "home/SplashScreenPage.qml"),
        none("/about-page", "AboutPage").loads("BrightPath.Core", "about/AboutPage.qml"),
        optional("/user-details-page", "UserDetailsPage", "User").loads("BrightPath.Core", "profiles/UserDetailsPage.qml"),
        none("/user-switcher-page", "UserSwitcherPage").loads("BrightPath.Core", "profiles/UserSwitcherPage.qml"),
        optional("/user-profile-form-page", "UserProfileFormPage", "User").loads("BrightPath.Core", "profiles/UserProfileFormPage.qml"),
        required("/select-event-courses", "SelectEventCoursePage", "Event").loads("BrightPath.Prepare", "events/SelectEventCoursePage.qml"),
        required("/exam-page", "ExamPage", "ExamPageDto").loads("BrightPath.Exam", "page/ExamPage.qml"),
        required("/theory-exam-page", "TheoryExamPage", "TheoryExam").loads("BrightPath.Exam", "theory/TheoryExamPage.qml"),
        required("/select-exam-course-page", "SelectExamCoursePage", "int").loads("BrightPath.Prepare", "exam_course/SelectExamCoursePage.qml"),
        required("/prepare-exam-page", "PrepareExamPage", "ExamPrepareDto").loads("BrightPath.Prepare", "prepare_exam/PrepareExamPage.qml"),
        required("/prepare-theory-exam-page", "PrepareTheoryExamPage", "ExamPrepareDto").loads("BrightPath.Prepare", "theory/PrepareTheoryExamPage.qml"),
        optional("/feedback-page", "FeedbackPage", "User", RouteArgumentPassing::Dropped).loads("BrightPath.Community", "feedback/FeedbackPage.qml"),
        none("/list-saved-result-page", "ListSavedResultsPage").loads("BrightPath.Exam", "results/ListSavedResultsPage.qml"),
        none("/list-bookmarked-questions-page", "ListBookmarkedQuestionsPage").loads("BrightPath.Prepare", "bookmarks/ListBookmarkedQuestionsPage.qml"),
        required("/question-search-page", "QuestionSearchPage", "ExamContent").loads("BrightPath.Prepare", "search/QuestionSearchPage.qml"),
        required("/search-question-preview-page", "SearchQuestionPreviewPage", "QuestionSearchResult").loads("BrightPath.Prepare", "search/SearchQuestionPreviewPage.qml"),
        required("/list-novel-page", "ListLiteratureNovels", "ExamContent").loads("BrightPath.Prepare", "literature/ListLiteratureNovels.qml"),
        none("/list-reading-text-chapters-page", "ListReadingTextChapters").loads("BrightPath.Prepare", "literature/ListReadingTextChapters.qml"),
        required("/select-practice-type-page", "SelectPracticeTypePage", "SelectPracticeTypeParam").loads("BrightPath.Prepare", "practice_type/SelectPracticeTypePage.qml"),
        required("/select-theory-exam-course-page", "SelectTheoryExamCoursePage", "int").loads("BrightPath.Prepare", "theory/SelectTheoryExamCoursePage.qml"),
        required("/display-html-page", "DisplayHtmlPage", "HtmlPageFile").loads("BrightPath.Content", "display/DisplayHtmlPage.qml"),
        required("/list-courses-page", "ListCoursesPage", "ListCourseDetail").loads("BrightPath.Prepare", "courses/ListCoursesPage.qml"),
        required("/list-theory-courses-page", "ListTheoryCoursesPage", "ListCourseDetail").loads("BrightPath.Prepare", "courses/ListTheoryCoursesPage.qml"),
        required("/list-courses-grid-page", "ListCoursesGridPage", "ListCourseDetail").loads("BrightPath.Prepare", "study/ListCoursesGridPage.qml"),
        required("/list-topics-page", "ListTopicsPage", "ListTopicDetail").loads("BrightPath.Prepare", "study/ListTopicsPage.qml"),
        required("/select-practice-topic-page", "SelectPracticeTopicPage", "SelectPracticeTopicArg").loads("BrightPath.Prepare", "topic_practice/SelectPracticeTopicPage.qml"),
        required("/prepare-topic-practice-page", "PrepareTopicPracticePage", "SelectPracticeTopicArg").loads("BrightPath.Prepare", "topic_practice/PrepareTopicPracticePage.qml"),
        required("/prepare-theory-topic-practice-page", "PrepareTheoryTopicPracticePage", "SelectPracticeTopicArg").loads("BrightPath.Prepare", "topic_practice/PrepareTheoryTopicPracticePage.qml"),
        required("/exam-preview-page", "ExamPreviewPage", "ExamResult").loads("BrightPath.Exam", "review/ExamPreviewPage.qml"),
        required("/exam-course-preview-page", "ExamCoursePreviewPage", "ExamCoursePreviewArgs").loads("BrightPath.Exam", "review/ExamCoursePreviewPage.qml"),
        required("/preview-bookmarked-question-page", "PreviewBookmarkedQuestion", "BookmarkedQuestion").loads("BrightPath.Exam", "review/PreviewBookmarkedQuestion.qml"),
        none("/event-exam-completed-message-page", "EventExamCompletedMessage").loads("BrightPath.Exam", "completion/EventExamCompletedMessage.qml"),
        none("list-challenge-events", "ListChallengeEvents").loads("BrightPath.Community", "challenge/ListChallengeEvents.qml"),
        required("select-challenge-courses", "SelectChallengeCoursesPage", "Event").loads("BrightPath.Community", "challenge/SelectChallengeCoursesPage.qml"),
        required("list-challenge-leaderboard-page", "ChallengeLeaderboradPage", "Event").loads("BrightPath.Community", "challenge/ChallengeLeaderboradPage.qml"),
        required("/subject-result-details-page", "SubjectResultDetailPage", "SubjectResultDetailArgs").loads("BrightPath.Exam", "subject_detail/SubjectResultDetailPage.qml"),
        required("/prepare-retake-exam-page", "PrepareRetakeExamPage", "RetakeExamDto").loads("BrightPath.Prepare", "retake/PrepareRetakeExamPage.qml"),
        none("/contact-us-page", "ContactUsPage").loads("BrightPath.Core", "about/ContactUsPage.qml"),
        none("/forum-create-thread", "CreateThreadPage").loads("BrightPath.Community", "forum/CreateThreadPage.qml"),
        none("/forum-list-threads", "ListThreadsPage").loads("BrightPath.Community", "forum/ListThreadsPage.qml"),
        required("/forum-show-threads", "ShowThreadPage", "Thread").loads("BrightPath.Community", "forum/ShowThreadPage.qml"),
        required("course-performance-page", "CoursePerformancePage", "CoursePerformanceDto").loads("BrightPath.Progress", "analysis/CoursePerformancePage.qml"),
        required("topic-performance-detail-page", "TopicPerformanceDetailPage", "CourseTopicPerformance").loads("BrightPath.Progress", "analysis/TopicPerformanceDetailPage.qml"),
        none("/practice-reminder-settings", "PracticeReminderSettingsPage").loads("BrightPath.Progress", "reminders/PracticeReminderSettingsPage.qml"),
        none("/study-plan-onboarding", "StudyPlanOnboardingPage").loads("BrightPath.Progress", "study_plan/StudyPlanOnboardingPage.qml"),
        none("/study-coach", "StudyCoachScreen").loads("BrightPath.Progress", "coach/StudyCoachScreen.qml"),
        optional("/progress-report", "ProgressReportPage", "ProgressReportPageArgs").loads("BrightPath.Progress", "report/ProgressReportPage.qml"),
        none("/games", "GamesScreen").loads("BrightPath.Games", "hub/GamesScreen.qml"),
        none("/word-challenge", "WordChallengeScreen").loads("BrightPath.Games", "word_challenge/WordChallengeScreen.qml"),
        none("/speed-challenge-intro", "SpeedChallengeIntroScreen").loads("BrightPath.Games", "speed_cbt_challenge/screens/SpeedChallengeIntroScreen.qml"),
        required("/speed-challenge-countdown", "SpeedChallengeCountdownScreen", "SpeedChallengeController").loads("BrightPath.Games", "speed_cbt_challenge/screens/SpeedChallengeCountdownScreen.qml"),
        required("/speed-challenge-play", "SpeedChallengePlayScreen", "SpeedChallengeController").loads("BrightPath.Games", "speed_cbt_challenge/screens/SpeedChallengePlayScreen.qml"),
        required("/speed-challenge-result", "SpeedChallengeResultScreen", "SpeedChallengeController").loads("BrightPath.Games", "speed_cbt_challenge/screens/SpeedChallengeResultScreen.qml"),
        required("/speed-challenge-review", "SpeedChallengeReviewScreen", "SpeedChallengeResult").loads("BrightPath.Games", "speed_cbt_challenge/screens/SpeedChallengeReviewScreen.qml"),
        none("/maths-sprint-intro", "MathsSprintIntroScreen").loads("BrightPath.Games", "maths_sprint/screens/MathsSprintIntroScreen.qml"),
        required("/maths-sprint-countdown", "MathsSprintCountdownScreen", "MathsSprintController").loads("BrightPath.Games", "maths_sprint/screens/MathsSprintCountdownScreen.qml"),
        required("/maths-sprint-play", "MathsSprintPlayScreen", "MathsSprintController").loads("BrightPath.Games", "maths_sprint/screens/MathsSprintPlayScreen.qml"),
        required("/maths-sprint-result", "MathsSprintResultScreen", "MathsSprintController").loads("BrightPath.Games", "maths_sprint/screens/MathsSprintResultScreen.qml"),
        required("/maths-sprint-review", "MathsSprintReviewScreen", "MathsSprintResult").loads("BrightPath.Games", "maths_sprint/screens/MathsSprintReviewScreen.qml"),
        required("/flash-card-practice-page", "FlashCardPracticePage", "FlashCardPracticeDto").loads("BrightPath.Prepare", "flash_cards/FlashCardPracticePage.qml"),
        none("/notifications-page", "NotificationsPage").loads("BrightPath.Community", "notifications/NotificationsPage.qml"),
        none("/streak", "StreakPage").loads("BrightPath.Progress", "streak/StreakPage.qml"),
        required("/exam-deep-link", "ExamLaunchPage", "String").loads("BrightPath.Exam", "links/ExamLaunchPage.qml"),
        required("/theory-exam-preview-page", "TheoryExamPreviewPage", "TheoryExamResult").loads("BrightPath.Exam", "theory/TheoryExamPreviewPage.qml").stepInsideFlow(),
        required("/theory-subject-result-detail-page", "TheorySubjectResultDetailPage", "TheoryExamController").loads("BrightPath.Exam", "theory/TheorySubjectResultDetailPage.qml").stepInsideFlow(),
        required("/prepare-external-exam-page", "PrepareExternalExamPage", "ExamPrepareDto").loads("BrightPath.Prepare", "retake/PrepareExternalExamPage.qml").stepInsideFlow(),
        required("/list-exam-content-page", "ListExamContentPage", "List").loads("BrightPath.Prepare", "tiles/ListExamContentPage.qml").stepInsideFlow(),
        required("/show-package-content-page", "ShowPackageContentPage", "PackageSetupArgs").loads("BrightPath.Content", "setup/ShowPackageContentPage.qml").stepInsideFlow(),
        required("/topic-performance-page", "TopicPerformancePage", "TopicPerformancePageArgs").loads("BrightPath.Progress", "analysis/TopicPerformancePage.qml").stepInsideFlow(),
        required("/readiness-by-subject-page", "ReadinessBySubject", "Map").loads("BrightPath.Progress", "analysis/ReadinessBySubject.qml").stepInsideFlow(),
        required("/overall-readiness-page", "OverallReadiness", "int").loads("BrightPath.Progress", "analysis/OverallReadiness.qml").stepInsideFlow(),
        optional("/tutorial-centers-page", "TutorialCentersPage", "String").loads("BrightPath.Community", "tutors/TutorialCentersPage.qml").stepInsideFlow(),
        none("/select-guidance-options-page", "SelectGcOptions").loads("BrightPath.Community", "guidance/SelectGcOptions.qml").stepInsideFlow(),
        required("/guidance-select-university-page", "GcSelectUniScreen", "GcState").loads("BrightPath.Community", "guidance/GcSelectUniScreen.qml").stepInsideFlow(),
        required("/guidance-university-offering-page", "GcUniOffering", "GcState").loads("BrightPath.Community", "guidance/GcUniOffering.qml").stepInsideFlow(),
        required("/guidance-department-page", "GcDepartmentGuidanceScreen", "GcState").loads("BrightPath.Community", "guidance/GcDepartmentGuidanceScreen.qml").stepInsideFlow(),
        required("/guidance-department-info-page", "GcDepartmentInfo", "GcState").loads("BrightPath.Community", "guidance/GcDepartmentInfo.qml").stepInsideFlow(),
        required("/guidance-career-page", "GcCareerGuidance", "GcState").loads("BrightPath.Community", "guidance/GcCareerGuidance.qml").stepInsideFlow(),
        required("/guidance-career-departments-page", "GcCareerDepartments", "GcState").loads("BrightPath.Community", "guidance/GcCareerDepartments.qml").stepInsideFlow(),
    };
}

// A failed argument check of one route.
class InvalidRouteArgumentException
{
public:
    InvalidRouteArgumentException(QString routeName, QString detail)
        : _routeName(std::move(routeName))
        , _detail(std::move(detail))
    {
    }

    QString message() const { return QStringLiteral("Invalid arguments for ") + _routeName + QStringLiteral(". ") + _detail; }

private:
    QString _routeName;
    QString _detail;
};

void checkArgument(const RouteEntry &route, const QVariant &argument)
{
    const QString given = RouteArgumentType::nameOf(argument);
    const bool absent = given == QLatin1String("null");
    switch (route.kind) {
    case RouteKind::None:
        if (!absent)
            throw InvalidRouteArgumentException(route.name, QStringLiteral("Expected no arguments but received ") + given + QLatin1Char('.'));
        break;
    case RouteKind::Required:
        if (given != route.typeName)
            throw InvalidRouteArgumentException(route.name, QStringLiteral("Expected ") + route.typeName + QStringLiteral(" but received ") + given + QLatin1Char('.'));
        break;
    case RouteKind::Optional:
        if (!absent && given != route.typeName)
            throw InvalidRouteArgumentException(route.name, QStringLiteral("Expected ") + route.typeName + QStringLiteral(" or null but received ") + given + QLatin1Char('.'));
        break;
    }
}

struct Registry
{
    QReadWriteLock lock;
    QHash<QString, QUrl> pages;
    QHash<int, QString> typeNames;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

// A std::shared_ptr or QSharedPointer that holds no record. Both keep the stored pointer as their
// first member (libstdc++, libc++, MSVC and Qt alike), which is read without knowing the record type.
bool isEmptySharedPointer(const QVariant &argument)
{
    const QMetaType type = argument.metaType();
    const QByteArray name(type.name());
    if (!name.startsWith("std::shared_ptr<") && !name.startsWith("QSharedPointer<"))
        return false;
    if (type.sizeOf() != qsizetype(2 * sizeof(void *)) || !argument.constData())
        return false;
    const void *stored = nullptr;
    std::memcpy(&stored, argument.constData(), sizeof stored);
    return stored == nullptr;
}

// QML hands every number over as a double: a finite double without a fractional part that fits
// an int stands for that int.
std::optional<int> wholeNumber(const QVariant &argument)
{
    const int id = argument.typeId();
    if (id != QMetaType::Double && id != QMetaType::Float)
        return std::nullopt;
    const double value = argument.toDouble();
    if (!std::isfinite(value) || value != std::trunc(value) || value < double(std::numeric_limits<int>::min())
        || value > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(value);
}

QString cleanTypeName(QString name)
{
    static const QRegularExpression wrapper(QStringLiteral("^(?:std::shared_ptr|QSharedPointer|QPointer)<(.*)>$"));
    name = name.trimmed();
    for (;;) {
        const auto match = wrapper.match(name);
        if (!match.hasMatch())
            break;
        name = match.captured(1).trimmed();
    }
    name.remove(QStringLiteral("const "));
    while (name.endsWith(QLatin1Char('*')) || name.endsWith(QLatin1Char('&')))
        name.chop(1);
    name = name.trimmed();
    // The class name without any namespace or enclosing scope.
    const qsizetype scope = name.lastIndexOf(QStringLiteral("::"));
    return scope >= 0 ? name.mid(scope + 2) : name;
}

}

RouteEntry RouteEntry::loads(const char *qmlModule, const char *qmlFile) &&
{
    module = QString::fromUtf8(qmlModule);
    file = QString::fromUtf8(qmlFile);
    return std::move(*this);
}

RouteEntry RouteEntry::stepInsideFlow() &&
{
    insideFlow = true;
    return std::move(*this);
}

QUrl RouteEntry::fileUrl() const
{
    if (module.isEmpty())
        return {};
    QString path = module;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    return QUrl(QStringLiteral("qrc:/") + path + QLatin1Char('/') + file);
}

QString GeneratedRoute::errorText() const
{
    return QStringLiteral("Error displaying page.\n\nRoute: ") + name + QStringLiteral("\n") + message;
}

const QList<RouteEntry> &RouteGenerator::routes()
{
    static const QList<RouteEntry> table = buildTable();
    return table;
}

const RouteEntry *RouteGenerator::find(const QString &name)
{
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> map;
        const auto &table = routes();
        for (qsizetype i = 0; i < table.size(); ++i)
            map.insert(table[i].name, i);
        return map;
    }();
    const auto it = index.constFind(name);
    return it == index.cend() ? nullptr : &routes()[*it];
}

GeneratedRoute RouteGenerator::generateRoute(const std::optional<QString> &name, const QVariant &argument)
{
    GeneratedRoute result;
    result.name = name ? *name : QStringLiteral("null");
    const RouteEntry *route = name ? find(*name) : nullptr;
    auto toError = [&result](const QString &message) {
        result.isError = true;
        result.page = QStringLiteral("RouteErrorPage");
        result.url = errorPageUrl();
        result.argument = QVariant();
        result.message = message;
        return result;
    };
    if (!route)
        return toError(QStringLiteral("Unknown route: ") + result.name);
    try {
        checkArgument(*route, argument);
    } catch (const InvalidRouteArgumentException &error) {
        return toError(error.message());
    }
    result.page = route->page;
    result.url = pageUrl(route->name);
    if (route->kind != RouteKind::None && route->passing == RouteArgumentPassing::Unchanged
        && RouteArgumentType::nameOf(argument) != QLatin1String("null")) {
        // A whole number that came as a double reaches the page as the int it was checked as.
        const std::optional<int> whole = wholeNumber(argument);
        result.argument = whole ? QVariant(*whole) : argument;
    }
    return result;
}

void RouteGenerator::registerPage(const QString &routeName, const QUrl &url)
{
    QWriteLocker locker(&registry().lock);
    registry().pages.insert(routeName, url);
}

QUrl RouteGenerator::pageUrl(const QString &routeName)
{
    {
        QReadLocker locker(&registry().lock);
        const auto it = registry().pages.constFind(routeName);
        if (it != registry().pages.cend())
            return *it;
    }
    // A page of a layer that this program does not hold (a test of a lower layer) shows the
    // placeholder too.
    if (const RouteEntry *route = find(routeName); route && !route->module.isEmpty()
        && QFile::exists(QLatin1Char(':') + route->fileUrl().path()))
        return route->fileUrl();
    return placeholderUrl();
}

void RouteGenerator::resetPages()
{
    QWriteLocker locker(&registry().lock);
    registry().pages.clear();
}

QUrl RouteGenerator::placeholderUrl()
{
    return QUrl(QStringLiteral("qrc:/BrightPath/Core/routes/PlaceholderPage.qml"));
}

QUrl RouteGenerator::errorPageUrl()
{
    return QUrl(QStringLiteral("qrc:/BrightPath/Core/routes/RouteErrorPage.qml"));
}

void RouteArgumentType::registerTypeName(QMetaType type, const QString &name)
{
    QWriteLocker locker(&registry().lock);
    registry().typeNames.insert(type.id(), name);
}

QString RouteArgumentType::nameOf(const QVariant &argument)
{
    if (!argument.isValid())
        return QStringLiteral("null");
    const QMetaType type = argument.metaType();
    if (type.flags().testFlag(QMetaType::PointerToQObject)) {
        const QObject *object = argument.value<QObject *>();
        if (!object)
            return QStringLiteral("null");
        const QVariant tag = object->property("routeTypeName");
        if (tag.isValid() && !tag.toString().isEmpty())
            return tag.toString();
        return QString::fromLatin1(object->metaObject()->className());
    }
    if (isEmptySharedPointer(argument))
        return QStringLiteral("null");
    {
        QReadLocker locker(&registry().lock);
        const auto it = registry().typeNames.constFind(type.id());
        if (it != registry().typeNames.cend())
            return *it;
    }
    switch (type.id()) {
    case QMetaType::Nullptr:
        return QStringLiteral("null");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QStringLiteral("int");
    case QMetaType::Double:
    case QMetaType::Float:
        return wholeNumber(argument) ? QStringLiteral("int") : QStringLiteral("double");
    case QMetaType::Bool:
        return QStringLiteral("bool");
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return QStringLiteral("String");
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QStringLiteral("List");
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return QStringLiteral("Map");
    default:
        break;
    }
    if (argument.isNull() && type.flags().testFlag(QMetaType::IsPointer))
        return QStringLiteral("null");
    return cleanTypeName(QString::fromLatin1(type.name()));
}
