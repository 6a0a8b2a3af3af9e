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
};

Destinations &destinations()
{
    static Destinations value;
    return value;
}

}

void StudyDestinations::setFlashCards(ExamContentAction open)
{
    destinations().flashCards = std::move(open);
}

void StudyDestinations::openFlashCards(const ExamContent &examContent)
{
    if (destinations().flashCards)
        destinations().flashCards(examContent);
}

void StudyDestinations::setCoursePerformance(ExamContentAction open)
{
    destinations().coursePerformance = std::move(open);
}

void StudyDestinations::openCoursePerformance(const ExamContent &examContent)
{
    if (destinations().coursePerformance)
        destinations().coursePerformance(examContent);
}

void StudyDestinations::setScorePrediction(std::function<void()> open)
{
    destinations().scorePrediction = std::move(open);
}

void StudyDestinations::showScorePredictionPage()
{
    if (destinations().scorePrediction)
        destinations().scorePrediction();
}

void StudyDestinations::setTutorPage(const QUrl &page)
{
    destinations().tutorPage = page;
}

QUrl StudyDestinations::tutorPage()
{
    return destinations().tutorPage.isEmpty() ? RouteGenerator::placeholderUrl() : destinations().tutorPage;
}

void StudyDestinations::openTutorPage()
{
    Router::instance()->pushPage(tutorPage());
}

void StudyDestinations::reset()
{
    destinations() = {};
}
