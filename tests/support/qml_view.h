#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <memory>

// Loads a QML view (a file of a linked QML module, e.g. "qrc:/BrightPath/Shell/home/SplashScreenPage.qml")
// into an offscreen window so a test can find its items by objectName and drive them.
class QmlView
{
public:
    QmlView();
    ~QmlView();

    // Objects set here are visible to the view as context properties; set them before load().
    QQmlEngine &engine() { return *_engine; }
    QQuickWindow &window() { return *_window; }

    // Loads the view, shows the window and waits until it is exposed and active (it takes the
    // keys); on failure returns false and errors() says why.
    bool load(const QString &url, const QVariantMap &initialProperties = {});
    QString errors() const { return _errors; }
    QQuickItem *root() const { return _root; }

    // The first item or object below the root with the given objectName, or nullptr.
    QObject *find(const QString &objectName) const;
    template <typename T>
    T *find(const QString &objectName) const
    {
        return qobject_cast<T *>(find(objectName));
    }

    // Saves a picture of the window once it holds still (grabSettled), for looking at a view while
    // building it.
    bool grab(const QString &path);
    // With BP_SCREENSHOT_DIR set (run under Xvfb to look at them), saves a picture of the window
    // there under the name after the view has settled; otherwise does nothing. False when a
    // picture was asked for and could not be saved.
    bool shoot(const QString &name);

private:
    std::unique_ptr<QQuickWindow> _window;
    std::unique_ptr<QQmlEngine> _engine;
    QPointer<QQuickItem> _root;
    QString _errors;
};
