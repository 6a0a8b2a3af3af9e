#pragma once

// Pictures of views for looking at them while building (run under Xvfb for faithful ones): with
// BP_SCREENSHOT_DIR naming a folder they are saved there under the file names the tests give;
// without it nothing is saved and wanted() is false.
//     if (!screenshots::wanted()) QSKIP("BP_SCREENSHOT_DIR is not set");
//     QVERIFY(screenshots::save(view, QStringLiteral("exam_page.png")));
//     QVERIFY(screenshots::saveLightAndDark(view, QStringLiteral("retake"))); // retake_light.png, retake_dark.png

#include "qml_view.h"
#include "test_wait.h"

#include "core/theme/app_theme.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

namespace screenshots {

inline QString folder()
{
    return qEnvironmentVariable("BP_SCREENSHOT_DIR");
}

inline bool wanted()
{
    return !folder().isEmpty();
}

// <folder>/<fileName>, the folder made when missing; "" when no pictures are wanted.
inline QString path(const QString &fileName)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return {};
    QDir().mkpath(dir);
    return QDir(dir).filePath(fileName);
}

// Once the item has settled and the window holds still (grabSettled), saves the window as
// <folder>/<fileName>. True when no picture is wanted or it was saved.
inline bool save(QQuickWindow &window, QQuickItem *settled, const QString &fileName)
{
    if (!wanted())
        return true;
    if (settled && !waitSettled(settled))
        return false;
    return grabSettled(window).save(path(fileName), "PNG");
}

inline bool save(QmlView &view, const QString &fileName)
{
    return save(view.window(), view.root(), fileName);
}

// Saves <name><lightSuffix> in the light mode and <name><darkSuffix> in the dark one, and leaves
// the light mode on.
inline bool saveLightAndDark(QQuickWindow &window, QQuickItem *settled, const QString &name,
                             const QString &lightSuffix = QStringLiteral("_light.png"),
                             const QString &darkSuffix = QStringLiteral("_dark.png"))
{
    if (!wanted())
        return true;
    Theme::instance().setMode(Theme::Light);
    bool saved = save(window, settled, name + lightSuffix);
    Theme::instance().setMode(Theme::Dark);
    saved = save(window, settled, name + darkSuffix) && saved;
    Theme::instance().setMode(Theme::Light);
    return saved;
}

inline bool saveLightAndDark(QmlView &view, const QString &name,
                             const QString &lightSuffix = QStringLiteral("_light.png"),
                             const QString &darkSuffix = QStringLiteral("_dark.png"))
{
    return saveLightAndDark(view.window(), view.root(), name, lightSuffix, darkSuffix);
}

// "_dark.png" in the dark mode, else "_light.png".
inline QString themeSuffix()
{
    return Theme::instance().dark() ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
}

// Keeps a copy of a file the test made (a PDF, a frame) as <folder>/<fileName>. True when none is
// wanted or it was copied.
inline bool keep(const QString &file, const QString &fileName)
{
    if (!wanted())
        return true;
    const QString target = path(fileName);
    QFile::remove(target);
    return QFile::copy(file, target);
}

} // namespace screenshots
