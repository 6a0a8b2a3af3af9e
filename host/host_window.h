#pragma once

#include <QQuickWindow>
#include <QString>

// The main window: hidden until the application reports its first view, then shown once, so that
// its first frame already draws that view. Activation gives the keyboard focus to the root item
// when nothing inside holds it. Optionally saves a picture of itself after its first frame and
// quits (screenshots and smoke checks).
class HostWindow : public QQuickWindow
{
    Q_OBJECT
public:
    HostWindow();

    // Save a PNG to path delayMs after the first frame, then quit with code 0 (2 when saving fails).
    void setScreenshot(const QString &path, int delayMs);

    // The application's first view is in place: shows the window (the first time only).
    void showFirstView();
    // Another start asked for the program: raises and activates the window (once it is shown).
    void bringForward();

    bool firstViewShown() const { return _shown; }

private:
    void focusRootItem();
    void takeScreenshot();

    QString _screenshotPath;
    int _screenshotDelayMs = 0;
    bool _shown = false;
    bool _firstFrameSeen = false;
};
