/*
 * Builds the side drawer's menu and carries out the entry the learner picks. The string key ties
 * the two halves together: entries() gives each row a key, entriesFor() passes the rows to the
 * view as maps, and trigger() gets the key back and acts on it. Actions that must wait for an
 * answer run as spawned coroutines, so trigger() does not wait for them. A theme switch also
 * leaves a focus reason behind, which takeThemeFocus() hands out once after the home page is
 * opened anew.
 */
#include "side_drawer_menu.h"

#include "community/guidance/guidance_pages.h"
#include "core/custom/custom_param.h"
#include "core/dialogs/dialog_service.h"
#include "shell/home/study_destinations.h"
#include "core/links/url_launcher.h"
#include "core/partners/partner_params.h"
#include "core/platform/app_rating_service.h"
#include "core/platform/share_service.h"
#include "core/routes/router.h"
#include "core/state/app.h"
#include "core/state/app_state.h"
#include "core/state/shell_state.h"
#include "content/chooser/exam_content_chooser.h"
#include "core/util/message_service.h"
#include "core/util/readiness_score.h"
#include "model/learner/theme_mode.h"
#include "model/packages/package.h"
#include "storage/prefs/pref_service.h"
#include "support/async.h"

#include <QPointer>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

#include <utility>

namespace {

// The pointer does not own the package and holds as long as the app state keeps it, so use it
// within the same call and do not carry it across a co_await. Null without a state or a package.
const Package *drawerPackage()
{
    const AppState *state = AppState::installed();
    return state ? state->package.get() : nullptr;
}

}

// Decides from its arguments which rows appear, so a list can be checked without a running shell.
// The order of the add calls is the order in the menu, and a new key also needs a branch in
// trigger(), or tapping its row does nothing. Without a package there are 17 rows at a width of
// 1024 and 18 at 1023: Home goes, Reminder Settings and Rate Us come.
QList<DrawerEntry> SideDrawerMenu::entries(double windowWidth, const PartnerParams &edition, const Package *package,
                                           const QString &appName, bool darkShown)
{
    const bool desktop = windowWidth >= 1024;
    QList<DrawerEntry> list;
    // The default of -1 marks a row that is no tab of the shell; Home passes 0, the index
    // trigger() switches to.
    auto add = [&list](const char *key, const QString &title, const char *icon, int pageIndex = -1) {
        list.append({ QString::fromLatin1(key), title, QString::fromLatin1(icon), pageIndex });
    };
    if (desktop)
        add("home", QStringLiteral("Home"), "home", 0);
    add("otherPackages", QStringLiteral("Other Packages"), "cases");
    add("studentProfiles", QStringLiteral("Student Profiles"), "switch_account");
    // The edition and the package must both allow the forum. The null test stands before the call
    // on the package, here and in the other package rows.
    if (edition.forumEnabled() && package && package->showForum())
        add("forum", QStringLiteral("Forum"), "newspaper");
    if (package && package->isForUtme())
        add("careerGuide", QStringLiteral("Career Guide"), "school");
    add("readinessChecker", QStringLiteral("Readiness Checker"), "score");
    add("feedback", QStringLiteral("Feedback"), "feedback");
    add("savedResults", QStringLiteral("Saved Results"), "save");
    if (package && package->has_theory)
        add("theoryResults", QStringLiteral("Theory Results History"), "save");
    add("flashCard", QStringLiteral("Flash Card"), "save");
    add("analyzePerformance", QStringLiteral("Analyze Performance"), "settings");
    add("progressReport", QStringLiteral("Progress Report"), "summarize");
    add("bookmarks", QStringLiteral("Bookmarks"), "bookmark");
    add("notifications", QStringLiteral("Notifications"), "notifications");
    if (!desktop) {
        add("reminderSettings", QStringLiteral("Reminder Settings"), "punch_clock");
        add("rateUs", QStringLiteral("Rate Us"), "star_half");
    }
    add("chatUs", QStringLiteral("Chat Us"), "chat");
    add("share", QStringLiteral("Share"), "share");
    add("contactUs", QStringLiteral("Contact Us"), "contact_phone");
    add("privacyPolicy", QStringLiteral("Privacy Policy"), "policy");
    add("about", QStringLiteral("About ") + appName, "info");
    // Title and icon name the mode a tap leads to, not the one shown, in step with the choice
    // switchTheme() makes.
    add("theme", darkShown ? QStringLiteral("Light Mode") : QStringLiteral("Dark Mode"),
        darkShown ? "light_mode" : "dark_mode");
    return list;
}

// Reads edition, package, app name and color mode at the moment of the call. The result is a
// snapshot, so the view has to ask again after one of them changes or its width crosses 1024.
QVariantList SideDrawerMenu::entriesFor(double windowWidth) const
{
    QVariantList list;
    for (const DrawerEntry &entry : entries(windowWidth, PartnerParams::instance(), drawerPackage(),
                                            CustomParam::instance().appName(), App::isDark())) {
        list.append(QVariantMap { { QStringLiteral("key"), entry.key },
                                  { QStringLiteral("title"), entry.title },
                                  { QStringLiteral("icon"), entry.icon },
                                  { QStringLiteral("pageIndex"), entry.pageIndex } });
    }
    return list;
}

QString SideDrawerMenu::shareText()
{
    const Package *package = drawerPackage();
    return QStringLiteral("Learn and get yourself prepared for ") + (package ? package->display_name : QString())
        + QStringLiteral(" examination with this wonderful CBT software.\nDownload the app on playstore: ");
}

// Compares the key with each known one in turn; an unknown key falls through without effect. The
// focus reason matters to the theme entry alone and is ignored for the others.
void SideDrawerMenu::trigger(const QString &key, int focusReason)
{
    Router *router = &Router::instance();
    if (key == QLatin1String("home")) {
        // Switches the shared page index and pushes no route, unlike most entries below.
        ShellState::instance().changePageByIndex(0);
    } else if (key == QLatin1String("otherPackages")) {
        router->push(QStringLiteral("/select-package-page"));
    } else if (key == QLatin1String("studentProfiles")) {
        router->push(QStringLiteral("/user-switcher-page"));
    } else if (key == QLatin1String("forum")) {
        router->push(QStringLiteral("/forum-list-threads"));
    } else if (key == QLatin1String("careerGuide")) {
        GuidancePages::openEntry();
    } else if (key == QLatin1String("readinessChecker")) {
        // Whether the page may open is known after a wait, so the check runs on its own and
        // trigger() returns meanwhile.
        spawn(openReadinessChecker());
    } else if (key == QLatin1String("feedback")) {
        // The page finds the active learner itself; the route drops its argument.
        router->push(QStringLiteral("/feedback-page"));
    } else if (key == QLatin1String("savedResults")) {
        router->push(QStringLiteral("/list-saved-result-page"));
    } else if (key == QLatin1String("theoryResults")) {
        router->push(QStringLiteral("/list-theory-saved-result-page"));
    } else if (key == QLatin1String("flashCard")) {
        // Flash cards belong to one exam content, so the chooser comes first and hands the chosen
        // content to the action. Performance analysis below works the same way.
        ExamContentChooser::show(ExamContentChooser::Action(&StudyDestinations::openFlashCards),
                                 QStringLiteral("Flash Card Exercise"));
    } else if (key == QLatin1String("analyzePerformance")) {
        ExamContentChooser::show(ExamContentChooser::Action(&StudyDestinations::openCoursePerformance),
                                 QStringLiteral("Performance Analysis"));
    } else if (key == QLatin1String("progressReport")) {
        router->push(QStringLiteral("/progress-report"));
    } else if (key == QLatin1String("bookmarks")) {
        router->push(QStringLiteral("/list-bookmarked-questions-page"));
    } else if (key == QLatin1String("notifications")) {
        router->push(QStringLiteral("/notifications-page"));
    } else if (key == QLatin1String("reminderSettings")) {
        router->push(QStringLiteral("/practice-reminder-settings"));
    } else if (key == QLatin1String("rateUs")) {
        spawn(rateUs());
    } else if (key == QLatin1String("chatUs")) {
        const CustomParam &custom = CustomParam::instance();
        UrlLauncherAll::instance().launchWhatsapp(custom.customerCarePhone(),
                                                  QStringLiteral("Hello ") + custom.appName());
    } else if (key == QLatin1String("share")) {
        // The desktop has no share sheet: the text goes to the clipboard.
        ShareService::instance().shareText(shareText());
    } else if (key == QLatin1String("contactUs")) {
        router->push(QStringLiteral("/contact-us-page"));
    } else if (key == QLatin1String("privacyPolicy")) {
        UrlLauncherAll::instance().launchUrl(PartnerParams::instance().privacyPolicyUrl());
    } else if (key == QLatin1String("about")) {
        router->push(QStringLiteral("/about-page"));
    } else if (key == QLatin1String("theme")) {
        spawn(switchTheme(focusReason));
    }
}

// Opens the prediction page when the readiness check gives true; on false this method does nothing
// further.
QCoro::Task<> SideDrawerMenu::openReadinessChecker()
{
    AppState *appState = AppState::installed();
    if (co_await ReadinessScore::canShow(appState))
        StudyDestinations::showScorePredictionPage();
}

QCoro::Task<> SideDrawerMenu::rateUs()
{
    AppRatingService &service = AppRatingService::instance();
    if (co_await service.canShowRating()) {
        co_await service.requestReqview();
        // Keeps the two ways apart: the message below is for the case where no rating can be
        // requested, and must not follow a request.
        co_return;
    }
    MessageService::instance().showGlobal(QStringLiteral("Please head over to the App Store and give us a 5 star"));
}

// Reads and clears in one step, so one theme switch moves the focus at most once: after a stored 3
// the first call gives 3 and the next gives -1, which means nothing is waiting.
int SideDrawerMenu::takeThemeFocus()
{
    return std::exchange(_themeFocus, -1);
}

// Asks, saves the new mode, then opens the home page anew with the route stack cleared. The drawer
// may disappear during any of the waits or through the route change itself, so its member is
// reached through the guarded pointer each time.
QCoro::Task<> SideDrawerMenu::switchTheme(int focusReason)
{
    const QPointer<SideDrawerMenu> self(this);
    Confirmation question {
        .title = QStringLiteral("Change theme mode?"),
        .message = QStringLiteral("Switch the app to the other color mode?"),
        .continueLabel = QStringLiteral("Change theme"),
        .cancelLabel = QStringLiteral("Cancel"),
    };
    const std::optional<bool> confirmed = co_await DialogService::instance().confirm(std::move(question));
    // A dialog closed without an answer gives no value and counts as a refusal, the same as
    // Cancel.
    if (!confirmed.value_or(false))
        co_return;
    // The mode shown decides, so a stored "system" on a dark desktop leads to light.
    const ThemeMode mode = App::isDark() ? ThemeMode::light : ThemeMode::dark;
    // Saved before the pages are replaced: if saving throws, the focus reason and the current
    // pages stay as they were.
    co_await PrefService::instance().saveActiveTheme(mode);
    // Has to be in place before the route changes, because a view built during the change may
    // already call takeThemeFocus().
    if (self)
        self->_themeFocus = focusReason;
    // The route change runs first and the pointer is tested after it, since the change can destroy
    // the drawer. When the change is refused, the reason is withdrawn so that a later, unrelated
    // page does not pick it up.
    if (!Router::instance().clearAndPush(QStringLiteral("/home")) && self)
        self->_themeFocus = -1;
}
