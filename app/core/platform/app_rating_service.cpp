/*
 * Answers for a desktop without app store reviews: each coroutine finishes at once, with false or
 * nothing, so callers can await it as usual.
 */
#include "app_rating_service.h"

#include <qcoro/qcorotask.h>

AppRatingService &AppRatingService::processDefault()
{
    static AppRatingService service;
    return service;
}

QCoro::Task<bool> AppRatingService::canShowRating()
{
    co_return false;
}

QCoro::Task<bool> AppRatingService::isAvailable()
{
    co_return false;
}

QCoro::Task<void> AppRatingService::requestReqview()
{
    co_return;
}

QCoro::Task<void> PermissionHandler::requestPermissions()
{
    co_return;
}
