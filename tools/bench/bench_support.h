#pragma once

// What the benchmarks share: the median (and spread) of a set of timings, running a task to its end on the
// program's event loop (its value given back, its failure rethrown), and keeping every thread on one CPU.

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

#include <sched.h>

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

// Keeps the calling thread, and every thread it starts from now on, on the first CPU it may run on;
// gives that CPU (-1 when the affinity cannot be read or set). Call it first in main, before any
// thread starts. Virtual CPUs of one machine can run at different speeds for seconds at a time:
// two sides measured on two threads that the scheduler keeps on two CPUs compare the CPUs.
inline int pinToOneCpu()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        return sched_setaffinity(0, sizeof one, &one) == 0 ? cpu : -1;
    }
    return -1;
}

}
