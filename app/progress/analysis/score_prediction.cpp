/*
 * Leads the learner to the overall readiness page, either directly by exam content or through the
 * chooser, and runs the invitation that offers the chooser.
 */
#include "score_prediction.h"

#include "core/dialogs/dialog_service.h"
#include "core/routes/router.h"
#include "content/chooser/exam_content_chooser.h"
#include "model/packages/exam_content.h"
#include "progress/progress_log.h"
#include "storage/prefs/pref_service.h"
#include "support/async.h"

#include <QTimer>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

void openOverallReadiness(qint64 examContentId)
{
    Router::instance().push(ScorePredictionDialog::kOverallRoute, examContentId);
}

void showScorePredictionPage()
{
    ExamContentChooser::show([](const ExamContent &examContent) { openOverallReadiness(examContent.id); },
                             QStringLiteral("Readiness Checker"));
}

void ScorePredictionDialog::generalPop()
{
    // The wrapper drops the outcome of run(), which nobody waits for here.
    spawn([]() -> QCoro::Task<void> { co_await run(); }());
}

QCoro::Task<std::optional<bool>> ScorePredictionDialog::run()
{
    std::optional<bool> outcome = co_await DialogService::instance().show(kDialogUrl);
    // Tests for a value first, then for true, so a dismissal and a refusal both skip the chooser.
    if (outcome && *outcome)
        showScorePredictionPage();
    // After the frame that took the dialog away.
    {
        QTimer frame;
        frame.setSingleShot(true);
        frame.start(16);
        co_await frame;
    }
    // Reached whatever the answer was. The exception ends here, so the caller still receives the
    // outcome when the write fails.
    try {
        co_await PrefService::instance().setScorePrediction(false);
    } catch (const std::exception &e) {
        qCWarning(lcProgress) << "Readiness invitation: the flag was not cleared:" << e.what();
    }
    co_return outcome;
}
