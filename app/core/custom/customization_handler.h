#pragma once

#include "model/learner/center.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <optional>

// Fetches and stores this installation's tutorial centre and its logo. Run once per start,
// beside the splash page and never awaited by it; every failure is silent and the missing step
// is repeated at the next start:
//   nothing stored          -> ask the main server for the centre;
//   centre, no logo file    -> download the logo;
//   logo file present       -> done.
class CustomizationHandler
{
public:
    // The step of each start (the caller does not wait for it).
    static QCoro::Task<void> checkForCustomization();
    // Downloads the centre's logo to getFilePath() and stores the centre with that path.
    static QCoro::Task<void> downloadCenterLogo(std::optional<Center> center);
    // "custom_logo.jpg" in the edition folder.
    static QString getFilePath();

private:
    static QCoro::Task<void> _getCenterDetails();
    static QCoro::Task<bool> _isCustomizationChecked();
    // A logo file that is there and reads as an image.
    static bool _isCustomImageDownloaded();
};
