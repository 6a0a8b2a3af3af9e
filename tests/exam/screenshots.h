#pragma once

// Pictures of a view for looking at it while building: with BP_SCREENSHOT_DIR set (under Xvfb),
// grabLightAndDark saves <name>_light.png and <name>_dark.png there; otherwise nothing happens.

#include "qml_view.h"
#include "test_wait.h"

#include "core/theme/app_theme.h"

#include <QTest>

namespace examtest {

inline void grabLightAndDark(QmlView &view, const QString &name)
{
    const QString folder = qEnvironmentVariable("BP_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    waitSettled(view.root());
    view.grab(folder + QLatin1Char('/') + name + QStringLiteral("_light.png"));
    Theme::instance()->setMode(Theme::Dark);
    waitSettled(view.root());
    view.grab(folder + QLatin1Char('/') + name + QStringLiteral("_dark.png"));
    Theme::instance()->setMode(Theme::Light);
    waitSettled(view.root());
}

}
