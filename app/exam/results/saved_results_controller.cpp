/*
 * Reads the stored results into the list model and runs the uploads, deletions and navigation
 * started from its rows. Reads end in readRows(), reached through the page's load until one has
 * succeeded and directly afterwards. A successful upload or deletion reads the list again. Work
 * that waits is guarded by the controller, which may be destroyed meanwhile.
 */
#include "saved_results_controller.h"

#include "saved_results_model.h"

#include "core/network/network_request.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "exam/exam_log.h"
#include "exam/upload/upload_exam_result.h"
#include "storage/database/exam_result_db.h"
#include "storage/users/active_user_service.h"
#include "support/async.h"
#include "support/errors.h"

#include <QCoro/QCoroTask>

namespace {

QString packageName()
{
    if (!AppState::isInstalled())
        return {};
    const auto &package = AppState::instance().package;
    return package ? package->display_name : QString();
}

}

SavedResultsController::SavedResultsController(QObject *parent)
    : PageController(parent)
    , _results(new SavedResultsModel(this))
{
}

int SavedResultsController::count() const
{
    return _results->rowCount();
}

void SavedResultsController::refresh()
{
    spawn(refreshData());
}

QCoro::Task<void> SavedResultsController::refreshData()
{
    if (_read)
        co_await readRows();
    else
        co_await load();
}

QCoro::Task<void> SavedResultsController::loadPage()
{
    co_await readRows();
}

QString SavedResultsController::errorTextFor(const std::exception_ptr &) const
{
    return QStringLiteral("Unable to load saved results");
}

QCoro::Task<void> SavedResultsController::readRows()
{
    try {
        auto rows = co_await guarded(this, ExamResultDb().fetchAll());
        _results->setResults(std::move(rows), packageName());
        // Set only after the rows are in the model; from here on refreshData() skips the page's
        // load and a failed read is just logged.
        _read = true;
        emit stateChanged();
    } catch (const OwnerGone &) {
        // Must come before the general handler, which would log it and, after a first read,
        // swallow it.
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcExam) << "saved results could not be read:" << error.what();
        if (!_read)
            throw;
    }
}

void SavedResultsController::upload(int row)
{
    const ExamResult *result = _results->at(row);
    if (!result || !result->id || _results->isBusy(*result->id))
        return;
    // The task takes its own copy of the result, because a refresh during the upload replaces the
    // rows that this pointer leads into.
    spawn(uploadResult(*result));
}

QCoro::Task<void> SavedResultsController::uploadResult(ExamResult result)
{
    const qint64 id = *result.id;
    std::optional<User> profile;
    if (AppState::isInstalled())
        profile = AppState::instance().user;
    UploadExamResult upload(result, profile, ActiveUserService::instance().requiredLocalUserId());
    // Busy from the start: a second press cannot start another upload before the request begins.
    _results->setBusy(id, true);
    const QPointer<SavedResultsController> self(this);
    bool uploaded = false;
    try {
        const ServerResult<Json> reply = co_await guarded(this, upload.run(true));
        uploaded = reply.ok();
    } catch (...) {
        // The controller may be gone when the exception arrives, so the flag is cleared through
        // the guarded pointer. Without this a failed upload would leave the row busy and block
        // another try.
        if (self)
            self->_results->setBusy(id, false);
        throw;
    }
    _results->setBusy(id, false);
    // An upload that was answered but refused leaves the list as it is.
    if (uploaded)
        co_await refreshData();
}

void SavedResultsController::remove(int row)
{
    const ExamResult *result = _results->at(row);
    if (result && result->id)
        spawn(deleteResult(*result->id));
}

QCoro::Task<void> SavedResultsController::deleteResult(qint64 id)
{
    // If the deletion throws, the second read is not reached and the rows stay.
    co_await guarded(this, ExamResultDb().deleteById(id));
    co_await refreshData();
}

void SavedResultsController::open(int row)
{
    if (const ExamResult *result = _results->at(row))
        Router::instance().push(QStringLiteral("/exam-preview-page"), QVariant::fromValue(*result));
}
