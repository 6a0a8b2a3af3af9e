/*
 * Holds the main window back until showFirstView, which shows it once and connects a frameSwapped
 * handler for its first frame. If setScreenshot has given a path by then, that handler starts the
 * timer that ends in takeScreenshot, which quits the application. bringForward does nothing before
 * the first show, and each activation runs focusRootItem.
 */
#include "host_window.h"

#include <QCoreApplication>
#include <QDebug>
#include <QImage>
#include <QQuickItem>
#include <QTimer>

HostWindow::HostWindow()
{
    setTitle(QStringLiteral("tutorella_online"));
    // Logical pixels: Qt applies the screen's scale factor.
    setGeometry(10, 10, 1280, 720);
    connect(this, &QWindow::activeChanged, this, [this] {
        if (isActive())
            focusRootItem();
    });
}

void HostWindow::setScreenshot(const QString &path, int delayMs)
{
    _screenshotPath = path;
    _screenshotDelayMs = delayMs;
}

void HostWindow::showFirstView()
{
    if (_shown)
        return;
    _shown = true;
    connect(this, &QQuickWindow::frameSwapped, this, [this] {
        if (_firstFrameSeen)
            return;
        // frameSwapped comes for each frame, so without this flag every further frame would start
        // another timer.
        _firstFrameSeen = true;
        if (!_screenshotPath.isEmpty())
            QTimer::singleShot(_screenshotDelayMs, this, &HostWindow::takeScreenshot);
    });
    show();
    requestActivate();
}

void HostWindow::bringForward()
{
    if (!_shown)
        return; // it comes forward when its first view is shown
    if (windowStates() & Qt::WindowMinimized)
        setWindowStates(windowStates() & ~Qt::WindowMinimized);
    raise();
    requestActivate();
}

void HostWindow::focusRootItem()
{
    // Focus that the application placed inside stays where it is.
    QQuickItem *focused = activeFocusItem();
    // With nothing focused, activeFocusItem can be null or the content item itself; both count as
    // free.
    if (focused && focused != contentItem())
        return;
    const QList<QQuickItem *> children = contentItem()->childItems();
    if (!children.isEmpty())
        children.constFirst()->forceActiveFocus(Qt::ActiveWindowFocusReason);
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
