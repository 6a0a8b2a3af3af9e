#pragma once

// Fake sources for the package picker's tests (its controller and its page).

#include "content/picker/select_package_controller.h"
#include "support/timers.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

using PackageList = SelectPackageController::PackageList;

// A source that answers value after a delay (0: at once).
template <typename T>
std::function<QCoro::Task<T>()> answerAfter(std::chrono::milliseconds delay, T value)
{
    return [delay, value]() -> QCoro::Task<T> {
        return [](std::chrono::milliseconds wait, T answer) -> QCoro::Task<T> {
            if (wait.count() > 0)
                co_await sleepFor(wait);
            co_return answer;
        }(delay, value);
    };
}
