#pragma once

#include <qcoro/qcorotask.h>

// The in-app review of an app store. This desktop platform has none: nothing can be offered.
class AppRatingService
{
public:
    static AppRatingService &instance();

    QCoro::Task<bool> canShowRating() { co_return false; }
    QCoro::Task<bool> isAvailable() { co_return false; }
    QCoro::Task<void> requestReqview() { co_return; }
};

// Run-time permissions. This desktop platform asks for none.
class PermissionHandler
{
public:
    QCoro::Task<void> requestPermissions() { co_return; }
};
