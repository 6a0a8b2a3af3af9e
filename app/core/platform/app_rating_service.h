#pragma once

#include "support/replaceable.h"

#include <qcoro/qcorofwd.h>

// The in-app review of an app store. This desktop platform has none: nothing can be offered.
// Tests install a service of their own.
class AppRatingService : public Replaceable<AppRatingService>
{
public:
    virtual ~AppRatingService() = default;

    // Whether the rating may be offered now (also the call behind "Rate Now").
    virtual QCoro::Task<bool> canShowRating();
    // Whether the platform's in-app review can be requested.
    virtual QCoro::Task<bool> isAvailable();
    virtual QCoro::Task<void> requestReqview();

private:
    friend Replaceable<AppRatingService>;
    static AppRatingService &processDefault();
};

// Run-time permissions. This desktop platform asks for none.
class PermissionHandler
{
public:
    QCoro::Task<void> requestPermissions();
};
