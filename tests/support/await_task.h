#pragma once

// The one way a test awaits a task or future: runs it to its end on the test's event loop and
// gives its value, rethrowing its failure. A task that has not ended within the time-out fails
// the running test (and throws AwaitTimedOut to stop it) instead of hanging it.
//     const auto rows = awaitTask(store.list());
//     awaitTask(controller.save(), std::chrono::seconds(5));
// (QCoro::waitFor of the QCoro release we build with never returns when the task throws after it
// has suspended, nor for a task that finished before it was awaited; tests do not use it.)

#include <QCoreApplication>
#include <QEventLoop>
#include <QFuture>
#include <QTest>
#include <QTimer>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

// Thrown by awaitTask after it has recorded a time-out as the test's failure.
class AwaitTimedOut : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace awaittask {

inline constexpr std::chrono::milliseconds defaultTimeout { 30000 };

// Shared with the runner coroutine, which may still finish after a time-out has given up on it.
template <typename T>
struct State
{
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value {};
    std::exception_ptr error;
    bool done = false;
};

template <typename T, typename Awaitable>
QCoro::Task<> into(Awaitable awaitable, std::shared_ptr<State<T>> state)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(awaitable);
        else
            state->value.emplace(co_await std::move(awaitable));
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
}

// Processes events until done is set or the time-out passes; true when done.
inline bool spinUntil(const bool &done, std::chrono::milliseconds timeout)
{
    bool expired = false;
    QTimer deadline; // also ends the wait for more events
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, [&expired] { expired = true; });
    deadline.start(timeout);
    while (!done && !expired)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done;
}

template <typename T, typename Awaitable>
T run(Awaitable awaitable, std::chrono::milliseconds timeout, const char *file, int line)
{
    auto state = std::make_shared<State<T>>();
    // A runner destroyed before its end still runs to its end (it only writes to the shared state).
    QCoro::Task<> runner = into<T>(std::move(awaitable), state);
    if (!spinUntil(state->done, timeout)) {
        const QByteArray message =
            "awaitTask: the task did not end within " + QByteArray::number(qint64(timeout.count())) + " ms";
        QTest::qFail(message.constData(), file, line);
        throw AwaitTimedOut(message.toStdString());
    }
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->value);
}

} // namespace awaittask

template <typename T>
T awaitTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = awaittask::defaultTimeout,
            const char *file = __builtin_FILE(), int line = __builtin_LINE())
{
    return awaittask::run<T>(std::move(task), timeout, file, line);
}

template <typename T>
T awaitTask(QFuture<T> future, std::chrono::milliseconds timeout = awaittask::defaultTimeout,
            const char *file = __builtin_FILE(), int line = __builtin_LINE())
{
    return awaittask::run<T>(std::move(future), timeout, file, line);
}
