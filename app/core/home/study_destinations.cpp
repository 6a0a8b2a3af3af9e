/*
 * Keeps a process-wide table of actions and page addresses that other layers fill in, and sends
 * the learner through it. An open function calls the installed action or, when its entry is empty,
 * pushes the placeholder page through the router. The two tab getters only report their entry.
 */
#include "study_destinations.h"

#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "model/packages/exam_content.h"

namespace {

struct Destinations
{
    StudyDestinations::ExamContentAction flashCards;
    StudyDestinations::ExamContentAction coursePerformance;
    std::function<void()> scorePrediction;
    QUrl tutorPage;
    QUrl forumTab;
    QUrl tutorTab;
};

// The one table behind all the static methods, created on first use, so a layer can install its
// entry at any time during start-up.
Destinations &destinations()
{
    static Destinations value;
    return value;
}

}

void StudyDestinations::setFlashCards(ExamContentAction open)
{
    // Passing an empty function uninstalls the entry, and the placeholder is shown again; the
    // other setters behave alike.
    destinations().flashCards = std::move(open);
}

void StudyDestinations::openFlashCards(const ExamContent &examContent)
{
    if (destinations().flashCards)
        destinations().flashCards(examContent);
    else
        openPlaceholder(QStringLiteral("SelectFlashCardSubjectDialog"), examContent.id);
}

void StudyDestinations::setCoursePerformance(ExamContentAction open)
{
    destinations().coursePerformance = std::move(open);
}

void StudyDestinations::openCoursePerformance(const ExamContent &examContent)
{
    if (destinations().coursePerformance)
        destinations().coursePerformance(examContent);
    else
        openPlaceholder(QStringLiteral("CoursePerformancePage"), examContent.id);
}

void StudyDestinations::setScorePrediction(std::function<void()> open)
{
    destinations().scorePrediction = std::move(open);
}

void StudyDestinations::showScorePredictionPage()
{
    if (destinations().scorePrediction)
        destinations().scorePrediction();
    else
        openPlaceholder(QStringLiteral("showScorePredictionPage"));
}

void StudyDestinations::setTutorPage(const QUrl &page)
{
    destinations().tutorPage = page;
}

QUrl StudyDestinations::tutorPage()
{
    // Falls back here, so openTutorPage() always has a page to push; that fallback is pushed
    // without a pageName.
    return destinations().tutorPage.isEmpty() ? RouteGenerator::placeholderUrl() : destinations().tutorPage;
}

void StudyDestinations::openTutorPage()
{
    Router::instance()->pushPage(tutorPage());
}

void StudyDestinations::openPlaceholder(const QString &pageName, qint64 examContentId)
{
    QVariantMap properties { { QStringLiteral("pageName"), pageName } };
    // An id of 0 stands for no exam content.
    if (examContentId)
        properties.insert(QStringLiteral("routeArgument"), examContentId);
    Router::instance()->pushPage(RouteGenerator::placeholderUrl(), properties);
}

void StudyDestinations::setForumTab(const QUrl &view)
{
    destinations().forumTab = view;
}

QUrl StudyDestinations::forumTab()
{
    // Returned as it is, possibly empty: unlike tutorPage() there is no fallback, and the caller
    // must handle an empty address.
    return destinations().forumTab;
}

void StudyDestinations::setTutorTab(const QUrl &view)
{
    destinations().tutorTab = view;
}

QUrl StudyDestinations::tutorTab()
{
    return destinations().tutorTab;
}

void StudyDestinations::reset()
{
    // Assigns a fresh Destinations, which empties the actions and the addresses at once.
    destinations() = {};
}
