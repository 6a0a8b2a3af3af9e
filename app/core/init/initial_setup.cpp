/*
 * Runs the start-up as a list of named coroutine steps, one after another, ending at the first
 * that fails. standardSteps() binds the functions here to step slots, orderedSteps() puts the
 * slots in sequence, and init() awaits them. The order matters: preferences are initialised before
 * the active profile and the app-wide state are read from them. Other code joins in through two
 * function-local statics, one action for the content folders and a list of background tasks, which
 * have to be filled before their steps run.
 */
#include "initial_setup.h"

#include "core/init/error_hooks.h"
#include "core/init/error_log.h"
#include "core/init/time_zone_setup.h"
#include "core/network/network_request.h"
#include "core/state/app_state.h"
#include "core/state/shell_state.h"
#include "core/users/register_user_details.h"
#include "storage/packages/edition_folder.h"
#include "storage/prefs/pref_service.h"
#include "storage/users/active_user_service.h"
#include "storage/users/default_profile_provider.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/timers.h"

#include <qcoro/qcorotask.h>

#include <chrono>

namespace {

// Built on the first call, so a registration made during static initialisation still finds a live
// object. An empty action means that nothing is registered.
InitialSetup::Action &contentFoldersStep()
{
    static InitialSetup::Action action;
    return action;
}

QList<InitialSetup::Action> &backgroundTasks()
{
    static QList<InitialSetup::Action> tasks;
    return tasks;
}

// The preference store's copy of the active profile id, for ActiveUserService.
class PrefActiveUserIdStore final : public ActiveUserIdStore
{
public:
    QCoro::Task<std::optional<QString>> activeUserId() override
    {
        auto id = co_await PrefService::instance().activeUserId();
        co_return id;
    }
};

// First in the order, so that warnings and failures of background work from the later steps
// already reach the log.
QCoro::Task<> registerError()
{
    ErrorHooks::install(ErrorLog::instance());
    co_return;
}

QCoro::Task<> installHttpOverrides()
{
    // The one network access of the process; every request verifies TLS peers.
    NetworkRequest::accessManager();
    co_return;
}

QCoro::Task<> loadTimeZones()
{
    // offsetFromUtc() gives seconds and the division makes minutes: UTC+05:30 is 19800 seconds,
    // passed on as 330. It is the offset in force now, daylight saving included.
    TimeZoneSetup::setLocalTimezone(Clock::instance().now().offsetFromUtc() / 60);
    co_return;
}

QCoro::Task<> initPreferences()
{
    co_await PrefService::instance().init();
}

// Until the profile service is installed there is no profile to make.
QCoro::Task<> ensureDefaultProfile()
{
    if (DefaultProfileProvider::isInstalled()) {
        DefaultProfileProvider *profiles = &DefaultProfileProvider::instance();
        const auto id = co_await profiles->ensureDefaultProfile();
        Q_UNUSED(id);
    }
}

QCoro::Task<> initActiveUser()
{
    // The store lives in this coroutine's frame, so it stays valid across the await but no longer
    // than this step.
    PrefActiveUserIdStore store;
    co_await ActiveUserService::instance().initialize(store);
}

QCoro::Task<> emptyBackgroundTask()
{
    co_await sleepFor(std::chrono::seconds(1));
}

QCoro::Task<> initBackgroundApps()
{
    // Spawned work is not awaited: the start-up goes on at once, and a task that fails while
    // running does not fail this step. Tasks added after the loop has run wait for the next
    // start-up.
    spawn(emptyBackgroundTask());
    for (const InitialSetup::Action &task : backgroundTasks())
        spawn(task());
    co_return;
}

QCoro::Task<> initContentFolders()
{
    // The first pair of parentheses fetches the stored action, the second runs it. Unlike a
    // background task it is awaited, so its failure stops the start-up.
    if (contentFoldersStep())
        co_await contentFoldersStep()();
}

}

InitialSetup::Steps InitialSetup::standardSteps()
{
    Steps s;
    s.registerError = &registerError;
    s.installHttpOverrides = &installHttpOverrides;
    s.loadTimeZones = &loadTimeZones;
    s.initDatabase = &EditionFolder::initBoxStore;
    s.initPreferences = &initPreferences;
    s.ensureDefaultProfile = &ensureDefaultProfile;
    s.initActiveUser = &initActiveUser;
    s.initBackgroundApps = &initBackgroundApps;
    s.initEntryData = &InitialSetup::initEntryData;
    s.initContentFolders = &initContentFolders;
    return s;
}

InitialSetup::InitialSetup(Steps steps)
    : _steps(std::move(steps))
{
}

QList<InitialSetup::Step> InitialSetup::orderedSteps(bool runBackgroundApps) const
{
    QList<Step> steps {
        { QStringLiteral("error hooks"), _steps.registerError },
        { QStringLiteral("HTTP client"), _steps.installHttpOverrides },
        { QStringLiteral("time zones"), _steps.loadTimeZones },
        { QStringLiteral("key-value store"), _steps.initDatabase },
        { QStringLiteral("preferences"), _steps.initPreferences },
        { QStringLiteral("default profile"), _steps.ensureDefaultProfile },
        { QStringLiteral("active profile"), _steps.initActiveUser },
    };
    // Without background tasks the list has nine steps instead of ten, and the app-wide state
    // follows the active profile directly.
    if (runBackgroundApps)
        steps.append({ QStringLiteral("background tasks"), _steps.initBackgroundApps });
    steps.append({ QStringLiteral("app-wide state"), _steps.initEntryData });
    steps.append({ QStringLiteral("content folders"), _steps.initContentFolders });
    return steps;
}

QCoro::Task<> InitialSetup::init(bool runBackgroundApps)
{
    const QList<Step> steps = orderedSteps(runBackgroundApps);
    for (const Step &step : steps) {
        // An empty slot is skipped, so a caller can pass Steps with only some of them filled in.
        if (!step.run)
            continue;
        // The exception is carried out of the handler and replaced by a StartupError with the
        // step's name and a description. The throw leaves the loop, so no later step runs on a
        // half-finished start-up.
        std::exception_ptr failure;
        try {
            co_await step.run();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            throw StartupError(step.name, describeException(failure));
    }
}

QCoro::Task<> InitialSetup::initEntryData()
{
    // Made once and kept for the whole run; a second start-up fills the same objects.
    if (!ShellState::isInstalled())
        ShellState::setInstance(new ShellState);
    if (!AppState::isInstalled())
        AppState::setInstance(new AppState);

    PrefService &prefs = PrefService::instance();
    const std::shared_ptr<Setting> setting = co_await prefs.setting();

    // The stored profiles and the one that carries the stored active id.
    QList<User> profiles;
    // Null entries are skipped and the others copied, so the list holds plain values.
    for (const auto &profile : co_await prefs.userProfiles()) {
        if (profile)
            profiles.append(*profile);
    }
    // Stays empty when no id is stored or no profile carries it: with the id "b" and the profiles
    // "a" and "c", the application starts without an active profile.
    std::optional<User> activeProfile;
    if (const auto activeId = co_await prefs.activeUserId()) {
        for (const User &profile : profiles) {
            if (profile.localUserId == activeId) {
                activeProfile = profile;
                break;
            }
        }
    }

    const std::shared_ptr<Package> package = co_await setting->getActivePackage();
    std::shared_ptr<PackageSetting> packageSetting;
    if (package)
        packageSetting = co_await package->getPackageSetting();
    const std::shared_ptr<Center> storedCenter = co_await prefs.center();
    std::optional<Center> center;
    if (storedCenter)
        center = *storedCenter;

    // Everything is gathered before this one call, so AppState is not left partly filled while the
    // reads above are suspended.
    AppState::instance().init(package, packageSetting, activeProfile, setting, center, profiles);
    ShellState::instance().setTheme(co_await prefs.getActiveTheme());

    // The base profile registers itself with the main server in the background.
    if (activeProfile && activeProfile->isBaseUser)
        spawn(RegisterUserDetails::run(*activeProfile, AppState::instance()));
}

void InitialSetup::setContentFoldersStep(Action action)
{
    contentFoldersStep() = std::move(action);
}

// Duplicates are not checked for, and the list is not emptied after a run: a task added twice
// starts twice, and a second start-up starts them all again.
void InitialSetup::addBackgroundTask(Action task)
{
    backgroundTasks().append(std::move(task));
}

bool InitialSetup::hasContentFoldersStep()
{
    return static_cast<bool>(contentFoldersStep());
}
