#pragma once

// Runs a task or future to completion on a nested event loop and gives its result, rethrowing
// its failure. (QCoro::waitFor of the QCoro release we build with never returns when the task
// throws after it has suspended.)

#include <QFuture>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>

namespace awaittask {

template <typename Awaitable, typename T>
QCoro::Task<> run(Awaitable awaitable, std::optional<T> *value, std::exception_ptr *error)
{
    try {
        value->emplace(co_await std::move(awaitable));
    } catch (...) {
        *error = std::current_exception();
    }
}

template <typename Awaitable>
QCoro::Task<> runVoid(Awaitable awaitable, std::exception_ptr *error)
{
    try {
        co_await std::move(awaitable);
    } catch (...) {
        *error = std::current_exception();
    }
}

}

template <typename T>
T awaitTask(QCoro::Task<T> task)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(awaittask::runVoid(std::move(task), &error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> value;
        QCoro::waitFor(awaittask::run(std::move(task), &value, &error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
}

template <typename T>
T awaitTask(QFuture<T> future)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(awaittask::runVoid(std::move(future), &error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> value;
        QCoro::waitFor(awaittask::run(std::move(future), &value, &error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
}
