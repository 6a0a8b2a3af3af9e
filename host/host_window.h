#pragma once

#include <QQuickWindow>
#include <QString>

// The main window: hidden until the application has filled it, then shown; optionally saves a
// picture of itself after its first frame and quits (used for screenshots and smoke checks).
class HostWindow : public QQuickWindow
{
    Q_OBJECT
public:
    HostWindow();

    // Save a PNG to path delayMs after the first frame, then quit with code 0 (2 when saving fails).
    void setScreenshot(const QString &path, int delayMs);

    // Shows the window; the screenshot, if any, follows its first frame.
    void showWhenReady();

private:
    void takeScreenshot();

    QString _screenshotPath;
    int _screenshotDelayMs = 0;
    bool _firstFrameSeen = false;
};
