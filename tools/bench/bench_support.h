#pragma once

// What the benchmarks share: the median (and spread) of a set of timings, and running a task to its end on the
// program's event loop (its value given back, its failure rethrown).

#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace bench {

// The middle value (the upper one of an even count); 0 for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// "median X ms (min–max)" of a set of timings in milliseconds.
inline QByteArray spread(const std::vector<double> &values)
{
    if (values.empty())
        return "no runs";
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return QByteArray("median ") + QByteArray::number(median(values), 'f', 1) + " ms ("
        + QByteArray::number(*low, 'f', 1) + "–" + QByteArray::number(*high, 'f', 1) + ")";
}

template <typename T>
T wait(QCoro::Task<T> task)
{
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                value = true;
            } else {
                value = co_await std::move(task);
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    auto started = runner();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*value);
}

}
