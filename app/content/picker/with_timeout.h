#pragma once

// Awaiting a slow source with a limit. Include only in .cpp files (it brings QCoro in).

#include "support/async.h"

#include <QObject>
#include <QTimer>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

// Settles once: by the awaited work ending or by the limit passing, whichever comes first.
class TimeoutRace : public QObject
{
    Q_OBJECT

public:
    bool isSettled() const { return _settled; }
    void settle()
    {
        if (_settled)
            return;
        _settled = true;
        emit settled();
    }

signals:
    void settled();

private:
    bool _settled = false;
};

// The task's result when it ends within the limit; nothing when it fails or the limit passes
// first. The limit cancels nothing: the task runs on to its end and its late result is ignored.
template <typename T>
QCoro::Task<std::optional<T>> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    struct State
    {
        TimeoutRace race;
        std::optional<T> value;
    };
    auto state = std::make_shared<State>();
    auto runner = [](std::shared_ptr<State> shared, QCoro::Task<T> work) -> QCoro::Task<void> {
        try {
            T value = co_await std::move(work);
            if (!shared->race.isSettled())
                shared->value = std::move(value);
        } catch (...) {
            // A failure counts as no answer.
        }
        shared->race.settle();
    };
    spawn(runner(state, std::move(task)));
    if (!state->race.isSettled()) {
        TimeoutRace *race = &state->race;
        QTimer::singleShot(limit, race, [race] { race->settle(); });
        co_await qCoro(race, &TimeoutRace::settled);
    }
    std::optional<T> result = std::move(state->value);
    state->value.reset();
    co_return result;
}
