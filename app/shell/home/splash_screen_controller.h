#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>

class AppState;
class Setting;
class User;

// The start-up work of the splash page (route "/"). Once the page is complete it starts the
// tutorial-centre customisation step without waiting for it, reads the settings and the stored
// profile, waits 5 s on the first launch (else 2 s) and then leads on: to "/user-details-page"
// when no profile is stored, else through Helpers::goToHomePage (the package picker, or home as
// the only page). On the first launch the flag is cleared in storage; the app-wide state keeps it
// for the rest of the run. A page that goes away during the wait navigates nowhere. When the
// settings or the profile cannot be read, the start-up's fatal-error view says so.
//     SplashScreenController { id: splash }     (inside SplashScreenPage.qml)
class SplashScreenController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The app-wide state; App.appState when none is set.
    Q_PROPERTY(AppState *appState READ appStateObject WRITE setAppState NOTIFY appStateChanged)
    // The non-affiliation line shows while the app-wide state holds no active profile.
    Q_PROPERTY(bool showsDisclaimer READ showsDisclaimer NOTIFY providerStateChanged)

public:
    struct Sources
    {
        // CustomizationHandler::checkForCustomization.
        std::function<QCoro::Task<void>()> checkForCustomization;
        // PrefService: the settings record and the stored profile (none when nothing is stored).
        std::function<QCoro::Task<std::shared_ptr<Setting>>()> setting;
        std::function<QCoro::Task<std::shared_ptr<User>>()> user;
        // Shows the fatal-error view with the failure's text.
        std::function<void(const QString &)> showFatalError;
    };
    // The sources of controllers made later; the fields left empty take the running program's.
    static void setDefaultSources(Sources sources);

    static constexpr int firstLaunchWaitMs = 5000;
    static constexpr int laterWaitMs = 2000;

    explicit SplashScreenController(QObject *parent = nullptr);
    ~SplashScreenController() override;

    AppState *appStateObject() const { return _appState; }
    void setAppState(AppState *appState);
    bool showsDisclaimer() const;

    // The page's start-up: the customisation step (not awaited) and the reads and navigation.
    void start();
    QCoro::Task<void> loadProvider();
    QCoro::Task<void> handlePageNavigation(std::shared_ptr<Setting> setting, bool hasStoredProfile);

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void appStateChanged();
    void providerStateChanged();

private:
    AppState *appState() const;

    QPointer<AppState> _appState;
    QMetaObject::Connection _providerConnection;
    Sources _sources;
    bool _started = false;
};
