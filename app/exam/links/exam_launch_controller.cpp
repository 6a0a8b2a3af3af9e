/*
 * Runs the launch of a linked exam as a page load: fetch, learner check, preparation, then
 * replacement of the page. Failures leave loadPage() as exceptions, and errorTextFor() turns them
 * into the learner's text. Since the page can close or a newer load can start during an await, the
 * run number, a weak self pointer and the page on top are checked before results are applied.
 */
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
    : PageController(parent)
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

void ExamLaunchController::setNetworkFailure(bool networkFailure)
{
    if (_networkFailure == networkFailure)
        return;
    _networkFailure = networkFailure;
    emit networkFailureChanged();
}

QCoro::Task<void> ExamLaunchController::loadPage()
{
    // Taken before the first await; a different number later means that this run has been
    // superseded and must change nothing.
    const int run = currentLoad();
    // A failure that ends an await is rethrown even when the page went meanwhile: the handler
    // below looks at self before touching anything.
    const QPointer<ExamLaunchController> self(this);
    // Clears the flag of an earlier run, since only an ExamLaunchException sets it again; a
    // preparation failure leaves it false.
    setNetworkFailure(false);
    try {
        ExamLaunchRepository repository;
        auto fetch = repository.fetch(_reference);
        ExamLaunchConfiguration configuration = co_await guarded(this, std::move(fetch));
        if (!AppState::isInstalled() || !AppState::instance().user)
            throw ExamLaunchPreparationException(noLearnerText);
        // Read after the fetch, so the learner who is current when the answer arrives becomes the
        // candidate.
        const QString username = AppState::instance().user->username;
        ExamLaunchPreparationService service;
        auto prepare = service.prepare(std::move(configuration), username);
        std::shared_ptr<ExamPrepareDto> dto = co_await guarded(this, std::move(prepare));
        if (run != currentLoad())
            co_return;
        Router *router = &Router::instance();
        // The learner may have left or covered the launch page meanwhile, and replacing then would
        // take away a different page.
        if (!_page || router->currentItem() != _page.data())
            co_return;
        router->replace(QStringLiteral("/prepare-exam-page"), QVariant::fromValue(dto));
    } catch (const ExamLaunchException &error) {
        // The self test must stand first, because currentLoad() may not be called on a destroyed
        // controller.
        if (self && run == currentLoad())
            setNetworkFailure(error.networkFailure);
        throw;
    }
}

QString ExamLaunchController::errorTextFor(const std::exception_ptr &failure) const
{
    try {
        // Rethrowing recovers the exception's type. The two launch exceptions carry text meant for
        // the learner; the details of other standard exceptions go only to the log, and the
        // general sentence is returned.
        std::rethrow_exception(failure);
    } catch (const ExamLaunchException &error) {
        return error.message();
    } catch (const ExamLaunchPreparationException &error) {
        return error.message();
    } catch (const std::exception &error) {
        qCWarning(lcExam) << "A linked exam could not be prepared:" << error.what();
    } catch (...) {
    }
    return otherFailureText;
}
