/*
 * Shares one run of _open among all callers: the first ensureOpen starts it, later ones await the
 * same future, and the outcome is then kept as a flag or an exception.
 */
#include "lazy_opening.h"

#include "model/json/json_fields.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

LazyOpening::~LazyOpening()
{
    *_alive = false;
}

QCoro::Task<> LazyOpening::ensureOpen()
{
    if (_isOpen)
        co_return;
    if (_failure)
        std::rethrow_exception(_failure);
    if (!_opening) {
        auto promise = std::make_shared<QPromise<void>>();
        _opening = promise->future();
        promise->start();
        spawn(openInto(this, _alive, promise));
    }
    // The copy lives in the coroutine frame, so the await does not depend on the member.
    const QFuture<void> opening = *_opening;
    co_await opening;
}

QCoro::Task<> LazyOpening::openInto(LazyOpening *self, std::shared_ptr<bool> alive,
                                    std::shared_ptr<QPromise<void>> promise)
{
    std::exception_ptr failure;
    try {
        co_await self->_open();
    } catch (...) {
        failure = std::current_exception();
    }
    // The object may be destroyed while _open is suspended, so its members are written only while
    // the shared flag is still true; the promise is settled either way.
    if (*alive) {
        if (failure)
            self->_failure = failure;
        else
            self->_isOpen = true;
    }
    if (failure)
        promise->setException(failure);
    promise->finish();
}
