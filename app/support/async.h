#pragma once

#include "errors.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <type_traits>

// Where uncaught failures of fire-and-forget work go. The app core installs the error log;
// until then they go to the Qt warning channel.
class ErrorSink
{
public:
    using Handler = std::function<void(const QString &)>;

    static void report(const QString &text);
    // Installs the handler; an empty handler restores the default.
    static void setHandler(Handler handler);
};

// Runs a coroutine without waiting for it. Every exception it throws is caught and handed to the
// ErrorSink (the process never terminates for it); OwnerGone ends it quietly.
void spawn(QCoro::Task<void> task);

// Awaits a task or future on behalf of owner. When owner is destroyed while waiting, the awaiting
// coroutine does not continue: OwnerGone is thrown at the await, also in place of the awaited
// work's own failure, so nothing after it (not even a handler of that failure) touches the dead
// object. Use it after every await in a page controller:
//     const auto rows = co_await guarded(this, store.list());
template <typename T>
QCoro::Task<T> guarded(const QObject *owner, QCoro::Task<T> task)
{
    const QPointer<const QObject> guard(owner);
    if constexpr (std::is_void_v<T>) {
        try {
            co_await std::move(task);
        } catch (...) {
            // The owner's handlers of the failure must not run once it is gone either.
            if (!guard)
                throw OwnerGone();
            throw;
        }
        if (!guard)
            throw OwnerGone();
    } else {
        try {
            T value = co_await std::move(task);
            if (!guard)
                throw OwnerGone();
            co_return value;
        } catch (...) {
            if (!guard)
                throw OwnerGone();
            throw;
        }
    }
}

template <typename T>
QCoro::Task<T> guarded(const QObject *owner, QFuture<T> future)
{
    const QPointer<const QObject> guard(owner);
    if constexpr (std::is_void_v<T>) {
        try {
            co_await future;
        } catch (...) {
            if (!guard)
                throw OwnerGone();
            throw;
        }
        if (!guard)
            throw OwnerGone();
    } else {
        try {
            T value = co_await future;
            if (!guard)
                throw OwnerGone();
            co_return value;
        } catch (...) {
            if (!guard)
                throw OwnerGone();
            throw;
        }
    }
}
