/*
 * Takes the splash page from its first frame to the page that follows it. Two tracks run side by
 * side: loadProvider() reads the settings and the profile, while brandInPlace() waits for a drawn
 * frame of the page's window. Both end in leadOnOnceBrandShown(), which lets only the later of the
 * two start the wait and the navigation in handlePageNavigation(). The customisation step is
 * spawned and joins neither track. A failed read leaves the tracks for good: it is reported and
 * the fatal-error view is shown instead.
 */
#include "splash_screen_controller.h"

#include "core/custom/customization_handler.h"
#include "core/init/app_settings.h"
#include "core/init/error_log.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/util/helpers.h"
#include "model/learner/setting.h"
#include "model/learner/user.h"
#include "storage/prefs/pref_service.h"
#include "support/async.h"
#include "support/errors.h"
#include "support/timers.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <exception>

namespace {

SplashScreenController::Sources &splashDefaults()
{
    // Built on the first use, so setDefaultSources() can be called before any controller exists.
    // The fields stay empty until then.
    static SplashScreenController::Sources sources;
    return sources;
}

void showStartupErrorView(const QString &detail)
{
    Router::instance().clearAndPush(
        QStringLiteral("/startup-error-page"),
        QVariantMap { { QStringLiteral("step"), QStringLiteral("settings and the learner profile") },
                      { QStringLiteral("detail"), detail },
                      { QStringLiteral("logPath"), ErrorLog::instance().path() } });
}

// Without a main server nothing is sent, as the start-up announced; there is no centre to find.
QCoro::Task<> checkCustomization()
{
    if (!AppSettings::mainServerConfigured())
        co_return;
    co_await CustomizationHandler::checkForCustomization();
}

SplashScreenController::Sources splashWithDefaults(SplashScreenController::Sources sources)
{
    const SplashScreenController::Sources &fallback = splashDefaults();
    // Each field is settled by itself: the one passed in, else the one from setDefaultSources(),
    // else the program's own. Replacing only the user source, for instance, leaves the other three
    // real.
    if (!sources.checkForCustomization)
        sources.checkForCustomization =
            fallback.checkForCustomization ? fallback.checkForCustomization : &checkCustomization;
    if (!sources.setting)
        sources.setting = fallback.setting ? fallback.setting : [] { return PrefService::instance().setting(); };
    if (!sources.user)
        sources.user = fallback.user ? fallback.user : [] { return PrefService::instance().user(); };
    if (!sources.showFatalError)
        sources.showFatalError = fallback.showFatalError ? fallback.showFatalError : &showStartupErrorView;
    return sources;
}

QString failureText(const std::exception_ptr &failure)
{
    // Rethrowing is how the stored exception's type is found again. The handlers are tried in
    // order, so an AppError gives its own message before the general case is reached.
    try {
        std::rethrow_exception(failure);
    } catch (const AppError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

}

void SplashScreenController::setDefaultSources(Sources sources)
{
    splashDefaults() = std::move(sources);
}

SplashScreenController::SplashScreenController(QObject *parent)
    : QObject(parent)
{
}

SplashScreenController::~SplashScreenController() = default;

AppState *SplashScreenController::appState() const
{
    // The QPointer turns null when the state it points to is destroyed, and the installed state
    // answers from then on.
    if (_appState)
        return _appState;
    return AppState::installed();
}

void SplashScreenController::setAppState(AppState *appState)
{
    if (_appState == appState)
        return;
    _appState = appState;
    // Without this a replaced state would go on emitting providerStateChanged through the old
    // connection.
    QObject::disconnect(_providerConnection);
    if (appState)
        _providerConnection =
            connect(appState, &AppState::changed, this, &SplashScreenController::providerStateChanged);
    emit appStateChanged();
    emit providerStateChanged();
}

bool SplashScreenController::showsDisclaimer() const
{
    const AppState *state = appState();
    return !state || !state->activeProfile.has_value();
}

void SplashScreenController::start()
{
    if (_started)
        return;
    _started = true;
    // Adopting the installed state here also connects its changed signal, which merely reading it
    // through appState() would not do.
    if (!_appState && AppState::isInstalled())
        setAppState(&AppState::instance());
    // Settled once per controller: a later setDefaultSources() call does not reach one that has
    // already started.
    _sources = splashWithDefaults({});
    // A centre stored by this step shows from the next start.
    spawn(_sources.checkForCustomization());
    spawn(loadProvider());
}

QCoro::Task<> SplashScreenController::loadProvider()
{
    std::shared_ptr<Setting> setting;
    std::shared_ptr<User> user;
    std::exception_ptr failure;
    try {
        setting = co_await guarded(this, _sources.setting());
        user = co_await guarded(this, _sources.user());
        // A missing settings record counts as a failure, while a missing user is a normal outcome
        // that leads to the details page.
        if (!setting)
            throw StateError(QStringLiteral("No settings are stored."));
    } catch (const OwnerGone &) {
        // This handler has to stand before the catch-all, which would otherwise turn a departed
        // page into a start-up error.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString detail = failureText(failure);
        ErrorSink::report(QStringLiteral("Splash page: ") + detail);
        // After the page that is being shown has settled on the stack.
        QTimer::singleShot(0, this, [this, detail] { _sources.showFatalError(detail); });
        co_return;
    }
    if (AppState *state = appState())
        state->setFirstLaunch(setting->is_first_launch);
    _readSetting = std::move(setting);
    _hasStoredProfile = user != nullptr;
    leadOnOnceBrandShown();
}

void SplashScreenController::brandInPlace(QObject *pageObject)
{
    auto *page = qobject_cast<QQuickItem *>(pageObject);
    // The first call wins: while a frame or a window is awaited, or once the brand has been shown,
    // further calls change nothing.
    if (_brandShown || _brandFrame || !page)
        return;
    if (QQuickWindow *window = page->window()) {
        watchForBrandFrame(window);
        return;
    }
    // A page not yet in a window: the frame to wait for is its window's.
    const QPointer<QQuickItem> guard(page);
    _brandFrame = connect(page, &QQuickItem::windowChanged, this, [this, guard](QQuickWindow *window) {
        if (!window)
            return;
        disconnect(_brandFrame);
        _brandFrame = {};
        if (guard)
            watchForBrandFrame(window);
    });
}

void SplashScreenController::watchForBrandFrame(QQuickWindow *window)
{
    // frameSwapped comes from the render thread where there is one: queued to this thread.
    _brandFrame = connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            disconnect(_brandFrame);
            setBrandShown();
        },
        Qt::QueuedConnection);
    // A window with nothing else to draw still draws the brand's frame.
    window->update();
}

void SplashScreenController::setBrandShown()
{
    // A queued frame signal can still arrive after its connection is cut, so a second call has to
    // be harmless.
    if (_brandShown)
        return;
    _brandShown = true;
    emit brandShownChanged();
    leadOnOnceBrandShown();
}

void SplashScreenController::leadOnOnceBrandShown()
{
    // If the frame comes first, _readSetting is still null and the end of loadProvider() calls
    // again; if the reads come first, setBrandShown() does. _leading keeps it to one navigation.
    if (_leading || !_brandShown || !_readSetting)
        return;
    _leading = true;
    spawn(handlePageNavigation(std::move(_readSetting), _hasStoredProfile));
}

QCoro::Task<> SplashScreenController::handlePageNavigation(std::shared_ptr<Setting> setting, bool hasStoredProfile)
{
    const bool firstLaunch = setting->is_first_launch;
    co_await guarded(this, sleepFor(std::chrono::milliseconds(firstLaunch ? firstLaunchWaitMs : laterWaitMs)));
    if (!hasStoredProfile) {
        Router::instance().replace(QStringLiteral("/user-details-page"));
        co_return;
    }
    if (firstLaunch) {
        // The record is a parameter, not a capture: the coroutine's frame keeps its parameters,
        // while captures would die with the temporary lambda at the end of this statement.
        spawn(
            [](std::shared_ptr<Setting> record) -> QCoro::Task<> { co_await record->setFirstLaunch(record); }(setting));
    }
    Helpers::goToHomePage();
}
