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
class QQuickItem;
class QQuickWindow;
class Setting;
class User;

// The start-up work of the splash page (route "/"). Once the page is complete it starts the
// tutorial-centre customisation step without waiting for it and reads the settings and the stored
// profile. The brand then shows for 5 s on the first launch (else 2 s), counted from the first
// frame that shows it whole (the page tells when its entrance is over: brandInPlace), however
// late that frame comes; then the page leads on: to "/user-details-page" when no profile is
// stored, else through Helpers::goToHomePage (the package picker, or home as the only page). On
// the first launch the flag is cleared in storage; the app-wide state keeps it for the rest of the
// run. A page that goes away during the wait navigates nowhere. When the settings or the profile
// cannot be read, the start-up's fatal-error view says so.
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
    // Whether a frame showing the whole brand has been drawn: the wait counts from then.
    Q_PROPERTY(bool brandShown READ brandShown NOTIFY brandShownChanged)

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
    bool brandShown() const { return _brandShown; }

    // The brand stands whole on page, an item (its entrance is over, or there is nothing more to bring
    // in): the brand counts as shown once the next frame of the page's window has been drawn,
    // in whatever window the page stands in by then.
    Q_INVOKABLE void brandInPlace(QObject *page);

    // The page's start-up: the customisation step (not awaited) and the reads and navigation.
    void start();
    QCoro::Task<void> loadProvider();
    // The wait, counted from now, and where it leads.
    QCoro::Task<void> handlePageNavigation(std::shared_ptr<Setting> setting, bool hasStoredProfile);

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void appStateChanged();
    void providerStateChanged();
    void brandShownChanged();

private:
    AppState *appState() const;
    void watchForBrandFrame(QQuickWindow *window);
    void setBrandShown();
    // Starts the wait once the reads are done and the brand is shown, whichever comes last.
    void leadOnOnceBrandShown();

    QPointer<AppState> _appState;
    QMetaObject::Connection _providerConnection;
    Sources _sources;
    bool _started = false;
    bool _brandShown = false;
    QMetaObject::Connection _brandFrame;
    // The reads' outcome while the brand is still on its way.
    std::shared_ptr<Setting> _readSetting;
    bool _hasStoredProfile = false;
    bool _leading = false;
};
