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
// coroutine does not continue: OwnerGone is thrown at the await, so nothing after it touches the
// dead object. Use it after every await in a page controller:
//     const auto rows = co_await guarded(this, store.list());
template <typename T>
QCoro::Task<T> guarded(const QObject *owner, QCoro::Task<T> task)
{
    const QPointer<const QObject> guard(owner);
    if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        if (!guard)
            throw OwnerGone();
    } else {
        T value = co_await std::move(task);
        if (!guard)
            throw OwnerGone();
        co_return value;
    }
}

template <typename T>
QCoro::Task<T> guarded(const QObject *owner, QFuture<T> future)
{
    const QPointer<const QObject> guard(owner);
    if constexpr (std::is_void_v<T>) {
        co_await future;
        if (!guard)
            throw OwnerGone();
    } else {
        T value = co_await future;
        if (!guard)
            throw OwnerGone();
        co_return value;
    }
}
