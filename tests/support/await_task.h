#pragma once

// Runs a task or future to its end on the test's event loop and gives its value, rethrowing its
// failure. (QCoro::waitFor of the QCoro release we build with never returns when the task throws
// after it has suspended, nor for a task that finished before it was awaited.)

#include <QCoreApplication>
#include <QEventLoop>
#include <QFuture>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>

namespace awaittask {

template <typename Awaitable, typename T>
QCoro::Task<> into(Awaitable awaitable, std::optional<T> *value, std::exception_ptr *error, bool *done)
{
    try {
        value->emplace(co_await std::move(awaitable));
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

template <typename Awaitable>
QCoro::Task<> intoVoid(Awaitable awaitable, std::exception_ptr *error, bool *done)
{
    try {
        co_await std::move(awaitable);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

inline void spinUntil(const bool &done)
{
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

template <typename T, typename Awaitable>
T run(Awaitable awaitable)
{
    std::exception_ptr error;
    bool done = false;
    if constexpr (std::is_void_v<T>) {
        QCoro::Task<> runner = intoVoid(std::move(awaitable), &error, &done);
        spinUntil(done);
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> value;
        QCoro::Task<> runner = into(std::move(awaitable), &value, &error, &done);
        spinUntil(done);
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
}

} // namespace awaittask

template <typename T>
T awaitTask(QCoro::Task<T> task)
{
    return awaittask::run<T>(std::move(task));
}

template <typename T>
T awaitTask(QFuture<T> future)
{
    return awaittask::run<T>(std::move(future));
}
