#include "exam_launch_controller.h"

#include "exam_launch_configuration.h"
#include "exam_launch_errors.h"
#include "exam_launch_preparation_service.h"
#include "exam_launch_repository.h"

#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "exam/exam_log.h"
#include "model/page_args/exam_prepare_dto.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

ExamLaunchController::ExamLaunchController(QObject *parent)
    : QObject(parent)
{
}

void ExamLaunchController::setReference(const QString &reference)
{
    if (_reference == reference)
        return;
    _reference = reference;
    emit referenceChanged();
}

void ExamLaunchController::setPage(QQuickItem *page)
{
    if (_page == page)
        return;
    _page = page;
    emit pageChanged();
}

void ExamLaunchController::componentComplete()
{
    spawn(launch());
}

void ExamLaunchController::retry()
{
    spawn(launch());
}

void ExamLaunchController::fail(const QString &message, bool networkFailure)
{
    _loading = false;
    _errorText = message;
    _networkFailure = networkFailure;
    emit stateChanged();
}

QCoro::Task<void> ExamLaunchController::launch()
{
    const int run = ++_run;
    // A failure that ends an await is rethrown even when the page went meanwhile: the handlers
    // below look at self before touching anything.
    const QPointer<ExamLaunchController> self(this);
    _loading = true;
    _errorText.clear();
    _networkFailure = false;
    emit stateChanged();

    try {
        ExamLaunchRepository repository;
        auto fetch = repository.fetch(_reference);
        ExamLaunchConfiguration configuration = co_await guarded(this, std::move(fetch));
        if (!AppState::isInstalled() || !AppState::instance().user)
            throw ExamLaunchPreparationException(noLearnerText);
        const QString username = AppState::instance().user->username;
        ExamLaunchPreparationService service;
        auto prepare = service.prepare(std::move(configuration), username);
        std::shared_ptr<ExamPrepareDto> dto = co_await guarded(this, std::move(prepare));
        if (run != _run)
            co_return;
        Router *router = &Router::instance();
        if (!_page || router->currentItem() != _page.data())
            co_return;
        router->replace(QStringLiteral("/prepare-exam-page"), QVariant::fromValue(dto));
    } catch (const OwnerGone &) {
        throw;
    } catch (const ExamLaunchException &error) {
        if (self && run == _run)
            fail(error.message(), error.networkFailure);
    } catch (const ExamLaunchPreparationException &error) {
        if (self && run == _run)
            fail(error.message(), false);
    } catch (const std::exception &error) {
        qCWarning(lcExam) << "A linked exam could not be prepared:" << error.what();
        if (self && run == _run)
            fail(otherFailureText, false);
    }
}
