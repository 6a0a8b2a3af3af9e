#include "host_window.h"

#include <QCoreApplication>
#include <QDebug>
#include <QImage>
#include <QTimer>

HostWindow::HostWindow()
{
    setTitle(QStringLiteral("tutorella_online"));
    // Logical pixels: Qt applies the screen's scale factor.
    setGeometry(10, 10, 1280, 720);
}

void HostWindow::setScreenshot(const QString &path, int delayMs)
{
    _screenshotPath = path;
    _screenshotDelayMs = delayMs;
}

void HostWindow::showWhenReady()
{
    connect(this, &QQuickWindow::frameSwapped, this, [this] {
        if (_firstFrameSeen)
            return;
        _firstFrameSeen = true;
        if (!_screenshotPath.isEmpty())
            QTimer::singleShot(_screenshotDelayMs, this, &HostWindow::takeScreenshot);
    });
    show();
}

void HostWindow::takeScreenshot()
{
    const QImage image = grabWindow();
    if (image.isNull() || !image.save(_screenshotPath, "PNG")) {
        qCritical().noquote() << "Cannot save the screenshot to" << _screenshotPath;
        QCoreApplication::exit(2);
        return;
    }
    QCoreApplication::exit(0);
}
