#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QQmlComponent;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// The view that fills the host's window: the QML engine and one root item, sized with the window.
// Made by the entry and kept for the life of the window; the engine and the item go before the
// window does.
class RootView : public QObject
{
    Q_OBJECT
public:
    static inline const QString kAppRootUrl = QStringLiteral("qrc:/BrightPath/Core/routes/AppRoot.qml");
    static inline const QString kStartupErrorUrl = QStringLiteral("qrc:/BrightPath/Core/init/StartupErrorView.qml");

    explicit RootView(QQuickWindow *window);
    ~RootView() override;

    // Starts compiling the application root and the page of its first route on the engine's loader
    // thread, so that the start-up steps run meanwhile and showRoot() finds them compiled. Shows
    // nothing; prepared() follows once both are compiled (or have failed to).
    void prepareRoot();
    bool isRootPrepared() const;

    // The application root on route "/".
    bool showRoot();
    // The fatal-error view: which step failed, why, where the error log is, and Quit.
    bool showStartupError(const QString &step, const QString &detail, const QString &logPath);

    QQuickItem *item() const { return _item; }
    QQmlEngine *engine() const { return _engine; }

    // Called with every new engine before any view loads (the content layer adds its image
    // providers there).
    static void setEngineSetup(std::function<void(QQmlEngine *)> setup);
    // Called once the window has drawn its first frame of the application root: start-up work
    // that the first view does not need waits for it (the content layer's typesetter load).
    // Replaces what was set before; an empty function clears it.
    static void setAfterFirstFrame(std::function<void()> work);
    // Adds one more such work, run after the ones set before.
    static void addAfterFirstFrame(std::function<void()> work);

signals:
    void prepared();

private:
    void notePrepared();
    void dropPrepared();
    bool load(const QString &url, const QVariantMap &properties);
    void release();

    QPointer<QQuickWindow> _window;
    QQmlEngine *_engine;
    QQuickItem *_item = nullptr;
    // What prepareRoot() started, kept until the root is shown so that the engine keeps it compiled.
    QList<QQmlComponent *> _prepared;
};
