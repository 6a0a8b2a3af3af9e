#include "app_rating_service.h"

AppRatingService &AppRatingService::instance()
{
    static AppRatingService service;
    return service;
}
