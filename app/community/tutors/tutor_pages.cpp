/*
 * Forwards the tutor pages' calls to the link launcher and to the centre finder's own column rule.
 */
#include "tutor_pages.h"

#include "tutorial_centers_controller.h"
#include "core/init/app_settings.h"
#include "core/links/url_launcher.h"

void TutorPages::openPersonalTutorForm()
{
    UrlLauncherAll::instance().launchUrl(AppSettings::personalTutorSignUpUrl());
}

int TutorPages::centerColumns(double width, double textScale)
{
    return TutorialCentersController::columnsFor(width, textScale);
}
