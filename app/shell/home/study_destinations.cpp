/*
 * Sends the learner to pages that several shell parts share. Three of the destinations first look
 * for a replacement in one program-wide set of sources and open the feature's own dialog or page
 * when there is none. The tutor page has no replacement and goes straight to the router.
 */
#include "study_destinations.h"

#include "core/dialogs/dialog_service.h"
#include "core/routes/router.h"
#include "model/packages/exam_content.h"
#include "model/page_args/course_performance_dto.h"
#include "progress/analysis/score_prediction.h"

#include <QVariant>

#include <memory>

namespace {

StudyDestinations::Sources &installedDestinations()
{
    static StudyDestinations::Sources value;
    return value;
}

}

void StudyDestinations::setDefaultSources(Sources sources)
{
    // Replaces the whole set, so a field left empty here drops an earlier replacement.
    installedDestinations() = std::move(sources);
}

void StudyDestinations::openFlashCards(const ExamContent &examContent)
{
    if (installedDestinations().flashCards) {
        installedDestinations().flashCards(examContent);
        return;
    }
    DialogService::instance().openFor(
        QStringLiteral("qrc:/BrightPath/Prepare/flash_cards/SelectFlashCardSubjectDialog.qml"),
        { { QStringLiteral("examContentId"), int(examContent.id) } });
}

void StudyDestinations::openCoursePerformance(const ExamContent &examContent)
{
    if (installedDestinations().coursePerformance) {
        installedDestinations().coursePerformance(examContent);
        return;
    }
    auto dto = std::make_shared<CoursePerformanceDto>();
    dto->examContentId = examContent.id;
    // The name has no leading slash, just as the route table lists it. The variant shares
    // ownership of dto, which therefore outlives this call.
    Router::instance().push(QStringLiteral("course-performance-page"), QVariant::fromValue(dto));
}

void StudyDestinations::showScorePredictionPage()
{
    if (installedDestinations().scorePrediction) {
        installedDestinations().scorePrediction();
        return;
    }
    ::showScorePredictionPage();
}

void StudyDestinations::openTutorPage()
{
    Router::instance().push(QStringLiteral("/select-tutor-type-page"));
}
