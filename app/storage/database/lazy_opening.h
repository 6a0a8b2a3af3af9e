#pragma once

#include <QFuture>
#include <QPromise>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorofwd.h>

#include <exception>
#include <memory>
#include <optional>

// A database that opens at its first statement. Statements that arrive while the opening runs
// wait for that one opening; a success is kept, and a failure latches: every later statement of
// the run fails with the same error.
class LazyOpening
{
public:
    virtual ~LazyOpening();

protected:
    // Completes once the database is open; rethrows the opening's failure.
    QCoro::Task<void> ensureOpen();
    // The opening itself, run once.
    virtual QCoro::Task<void> _open() = 0;

private:
    static QCoro::Task<void> openInto(LazyOpening *self, std::shared_ptr<bool> alive,
                                      std::shared_ptr<QPromise<void>> promise);

    bool _isOpen = false;
    std::exception_ptr _failure;
    std::optional<QFuture<void>> _opening;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
