#include "prepare_install.h"

#include "courses/select_class_controller.h"
#include "practice_type/select_practice_type_controller.h"
#include "study/load_study_materials.h"
#include "tiles/exam_content_buttons.h"

#include "core/home/background_actions_handler.h"
#include "core/dialogs/dialog_service.h"
#include "core/home/main_page_controller.h"
#include "core/home/study_destinations.h"
#include "exam/resume/pending_exam_check.h"
#include "exam/resume/pending_exam_dialog_controller.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"

#include <qcoro/qcorotask.h>

#include <memory>

void installPrepare()
{
    // The exam-content tiles of the home page.
    MainPageController::setExamContentTileSource([](const Package &package) {
        ExamContentButtons buttons(false, std::make_shared<const Package>(package));
        ExamContentTiles tiles;
        tiles.practice = std::move(buttons.practiceButtons);
        tiles.studyMaterial = std::move(buttons.studyMaterialButtons);
        if (buttons.hasMore)
            tiles.more = buttons.getMoreButton();
        return tiles;
    });

    // The launch actions offer an interrupted exam back.
    BackgroundActionsHandler::Sources launch;
    launch.hasPendingExam = &PendingExamCheck::hasOfferablePendingExam;
    BackgroundActionsHandler::setDefaultSources(std::move(launch));
    BackgroundActionsHandler::setPendingExamDialog(&PendingExamDialogController::open);

    // "Practice by Class" opens the class chooser of topic practice.
    SelectPracticeTypeController::setClassChooser(&SelectClassController::open);
    // The flash cards of the drawer and the home features: the subject dialog of the chosen exam content.
    StudyDestinations::setFlashCards([](const ExamContent &examContent) {
        DialogService::instance()->openFor(QStringLiteral("qrc:/BrightPath/Prepare/flash_cards/SelectFlashCardSubjectDialog.qml"),
                                           { { QStringLiteral("examContentId"), int(examContent.id) } });
    });
    // The Study Material tiles open the subject grid of their exam content.
    ExamContentButtons::setStudyMaterialOpener([](qint64 examContentId) { LoadStudyMaterials(examContentId).run(); });
}
