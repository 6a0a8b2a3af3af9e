#pragma once

#include <QCoreApplication>
#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>

// Runs a task to its end on the test's event loop and gives its value or rethrows its exception.
// Unlike QCoro::waitFor it also returns for a task that finished before it was awaited.
namespace awaittask {

inline QCoro::Task<> intoVoid(QCoro::Task<> task, std::exception_ptr *error, bool *done)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

template <typename T>
QCoro::Task<> into(QCoro::Task<T> task, std::optional<T> *value, std::exception_ptr *error, bool *done)
{
    try {
        value->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

} // namespace awaittask

template <typename T>
T awaitTask(QCoro::Task<T> task)
{
    std::exception_ptr error;
    bool done = false;
    if constexpr (std::is_void_v<T>) {
        QCoro::Task<> runner = awaittask::intoVoid(std::move(task), &error, &done);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> value;
        QCoro::Task<> runner = awaittask::into(std::move(task), &value, &error, &done);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
}
