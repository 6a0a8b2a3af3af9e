/*
 * Passes the steps of a profile switch on to functions the test assigns. Each override is a
 * coroutine that awaits its function, so a step lasts as long as the test's task does, and an
 * exception thrown there reaches whoever awaits the step.
 */
#pragma once

#include "core/state/profile_switching.h"

#include <qcoro/qcorotask.h>

#include <functional>

// A profile switch made of the test's functions, installed while it lives. A step left empty does
// nothing (the profiles: none).
class FakeProfileSwitching final : public ProfileSwitching
{
public:
    FakeProfileSwitching() { setInstance(this); }
    ~FakeProfileSwitching() override { setInstance(nullptr); }
    FakeProfileSwitching(const FakeProfileSwitching &) = delete;
    FakeProfileSwitching &operator=(const FakeProfileSwitching &) = delete;

    // A lambda that is a coroutine keeps its captures in the function object, so none of these may
    // be reassigned while its task is suspended.
    std::function<QCoro::Task<void>(User)> onSwitch;
    std::function<QCoro::Task<QList<User>>()> onGetProfiles;
    std::function<QCoro::Task<void>()> onReschedule;
    std::function<QCoro::Task<void>()> onRefresh;

    QCoro::Task<void> switchProfile(User user) override
    {
        if (onSwitch)
            co_await onSwitch(std::move(user));
    }
    QCoro::Task<QList<User>> getProfiles() override
    {
        if (onGetProfiles)
            co_return co_await onGetProfiles();
        co_return QList<User> {};
    }
    QCoro::Task<void> rescheduleReminders() override
    {
        if (onReschedule)
            co_await onReschedule();
    }
    QCoro::Task<void> refreshRuntime() override
    {
        if (onRefresh)
            co_await onRefresh();
    }
};
