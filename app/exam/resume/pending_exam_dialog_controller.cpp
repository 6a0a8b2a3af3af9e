/*
 * Carries out the three answers to the pending exam offer. Starting runs the rebuild as the page's
 * load, then closes the open dialogs and pushes the exam page. A missing copy is signalled, and a
 * failed rebuild becomes an error text.
 */
#include "pending_exam_dialog_controller.h"

#include "reload_saved_exam.h"

#include "core/dialogs/dialog_service.h"
#include "core/routes/router.h"
#include "exam/exam_log.h"
#include "model/page_args/exam_page_args.h"
#include "storage/prefs/pref_service.h"
#include "support/async.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

namespace {

PendingExamDialogController::Sources &defaultPendingExamSources()
{
    // Created on first use and shared by the controllers, each of which copies it when
    // constructed; replacing it leaves existing dialogs unchanged.
    static PendingExamDialogController::Sources sources;
    return sources;
}

}

PendingExamDialogController::PendingExamDialogController(QObject *parent)
    : PageController(parent)
    , _sources(defaultPendingExamSources())
{
}

PendingExamDialogController::~PendingExamDialogController() = default;

void PendingExamDialogController::setDefaultSources(Sources sources)
{
    defaultPendingExamSources() = std::move(sources);
}

QString PendingExamDialogController::dialogUrl()
{
    return QStringLiteral("qrc:/BrightPath/Exam/resume/NotifyPendingExamDialog.qml");
}

void PendingExamDialogController::open()
{
    DialogService::instance().openFor(dialogUrl());
}

void PendingExamDialogController::later()
{
    emit done();
}

void PendingExamDialogController::discard()
{
    // The removal is not awaited, so the dialog is told to close while it may still be running.
    spawn(PrefService::instance().removeExam());
    emit done();
}

void PendingExamDialogController::startNow()
{
    if (loading())
        return;
    spawn(continueExam());
}

QCoro::Task<void> PendingExamDialogController::continueExam()
{
    // Checked here as well because this task can be awaited without going through startNow().
    if (loading())
        co_return;
    // Must precede load(), because canLoad() returns this flag.
    _started = true;
    co_await load();
}

QCoro::Task<void> PendingExamDialogController::loadPage()
{
    std::optional<Exam> exam;
    try {
        // The local pointer keeps the rebuild object alive while its run() is awaited.
        const std::unique_ptr<ReloadSavedExam> reload = _sources.rebuild();
        exam = co_await guarded(this, reload->run());
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcExam) << "The pending exam could not be rebuilt:" << error.what();
        // The cause goes to the log only; the learner gets the fixed text.
        throw StateError(cannotResumeText);
    }
    if (!exam) {
        emit recordMissing();
        co_return;
    }
    auto running = std::make_shared<Exam>(std::move(*exam));
    // Every question has its activity; the copy is not shuffled, so the order stays.
    running->prepareForStart();
    emit done();
    // What the page beneath had open (the home page's request for subjects) would stay over the
    // exam and take its keys; it is asked again the next time.
    while (DialogService::instance().isDialogOpen())
        DialogService::instance().closeTop();
    // The page is pushed last, once the loop above has found no dialog open.
    Router::instance().push(QStringLiteral("/exam-page"), QVariant::fromValue(ExamPageDto { running, true }));
}
