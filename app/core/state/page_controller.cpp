/*
 * Runs a page's asynchronous load and turns its outcome into a loading flag and an error text.
 * Every start ends in loadOrThrow(), which numbers the load and counts those still running; load()
 * wraps it and swallows ordinary failures.
 */
#include "page_controller.h"

#include "support/async.h"
#include "support/errors.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

PageController::PageController(QObject *parent)
    : QObject(parent)
{
}

PageController::~PageController() = default;

void PageController::retry()
{
    reload();
}

void PageController::reload()
{
    if (canLoad())
        spawn(load());
}

void PageController::componentComplete()
{
    _complete = true;
    reload();
}

QString PageController::errorTextFor(const std::exception_ptr &failure) const
{
    try {
        // Rethrowing is how the type behind an exception_ptr is found.
        std::rethrow_exception(failure);
    } catch (const AppError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
    }
    return QStringLiteral("Something went wrong.");
}

void PageController::setLoading(bool loading)
{
    if (_loading == loading)
        return;
    _loading = loading;
    emit loadingChanged();
}

void PageController::setErrorText(const QString &text)
{
    if (_errorText == text)
        return;
    _errorText = text;
    emit errorTextChanged();
}

QCoro::Task<void> PageController::load()
{
    try {
        co_await loadOrThrow();
    } catch (const OwnerGone &) {
        throw;
    } catch (...) {
    }
}

QCoro::Task<void> PageController::loadOrThrow()
{
    const QPointer<PageController> guard(this);
    const int generation = ++_generation;
    ++_running;
    setErrorText({});
    setLoading(true);
    std::exception_ptr failure;
    try {
        co_await loadPage();
    } catch (const OwnerGone &) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // The controller may have been destroyed during the wait, so no member may be touched before
    // this check.
    if (!guard)
        throw OwnerGone();
    // If load 1 fails while load 2 runs, 1 differs from 2 and the text stays; the running count
    // drops to 1, so loading stays true.
    if (failure && generation == _generation)
        setErrorText(errorTextFor(failure));
    setLoading(--_running > 0);
    if (failure)
        std::rethrow_exception(failure);
}
