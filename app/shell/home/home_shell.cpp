#include "home_shell.h"

#include "background_actions_handler.h"
#include "community/notifications/dashboard_announcements.h"
#include "core/home/home_dashboard_controller.h"
#include "core/home/home_tabs.h"
#include "core/home/preferred_subjects.h"

#include "content/chooser/select_user_subjects_controller.h"
#include "core/partners/partner_params.h"
#include "core/state/app_state.h"
#include "core/state/shell_state.h"
#include "content/chooser/exam_content_chooser.h"
#include "core/layout/responsive.h"
#include "model/learner/user.h"
#include "model/packages/package.h"
#include "support/async.h"

#include <QJSEngine>
#include <QPointer>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

namespace {

const Package *shellPackage()
{
    const AppState *state = AppState::installed();
    return state ? state->package.get() : nullptr;
}

}

HomeShell::HomeShell(QObject *parent)
    : QObject(parent)
{
    refresh();
}

void HomeShell::refresh()
{
    _tabs = tabPages();
    _tabKeys.clear();
    for (const QVariant &tab : std::as_const(_tabs))
        _tabKeys << tab.toMap().value(QStringLiteral("key")).toString();
    QObject::disconnect(_pageIndexConnection);
    if (ShellState::isInstalled())
        _pageIndexConnection =
            connect(&ShellState::instance(), &ShellState::pageIndexChanged, this, &HomeShell::desktopIndexChanged);
    emit tabsChanged();
    emit desktopIndexChanged();
}

int HomeShell::desktopIndex() const
{
    const ShellState *platform = ShellState::installed();
    const int index = platform ? platform->pageIndex() : 0;
    return clampTabIndex(index, int(_tabs.size()));
}

QVariantList HomeShell::tabPages() const
{
    QVariantList list;
    for (const HomeTab &tab : homeTabPages(PartnerParams::instance(), shellPackage()))
        list.append(QVariantMap { { QStringLiteral("key"), tab.key },
                                  { QStringLiteral("label"), tab.label },
                                  { QStringLiteral("icon"), tab.icon } });
    return list;
}

QString HomeShell::packageName() const
{
    const Package *package = shellPackage();
    return package ? package->display_name : QString();
}

QString HomeShell::activeProfileName() const
{
    if (!AppState::isInstalled() || !AppState::instance().activeProfile)
        return QString();
    return AppState::instance().activeProfile->name;
}

HomeDashboardController *HomeShell::homeDashboardController()
{
    if (!_dashboard) {
        // Kept as long as the shell. After each of its full loads the community services fetch the
        // announcements.
        auto *controller = new HomeDashboardController(nullptr, {}, this);
        DashboardAnnouncements::follow(controller);
        controller->onInit();
        _dashboard = controller;
    }
    QJSEngine::setObjectOwnership(_dashboard, QJSEngine::CppOwnership);
    return _dashboard;
}

void HomeShell::chooseDesktopTab(int position, const QStringList &tabKeys)
{
    const int index = clampTabIndex(position, int(tabKeys.size()));
    ShellState &state = ShellState::instance();
    state.changePageByIndex(index);
    if (index < tabKeys.size() && tabKeys.at(index) == QLatin1String("profile"))
        state.popPage(true);
}

void HomeShell::runLaunchActions()
{
    BackgroundActionsHandler().runLaunchActions();
}

void HomeShell::selectSubjects(const QJSValue &done)
{
    std::function<void()> rebuild = [done]() {
        QJSValue callback = done;
        if (callback.isCallable())
            callback.call();
    };
    spawn([](std::function<void()> finished) -> QCoro::Task<> {
        co_await startSubjectPrompt(std::move(finished));
    }(std::move(rebuild)));
}

namespace {

// While the first-subjects prompt runs (from reading the stored subjects until the chooser is
// dismissed or the subjects dialog is answered), another layout of the home page built meanwhile
// (the window crossing the breakpoint as it settles) asks nothing: the learner is asked once.
bool subjectsPromptRunning = false;

struct SubjectsPrompt
{
    SubjectsPrompt() { subjectsPromptRunning = true; }
    ~SubjectsPrompt() { subjectsPromptRunning = false; }
    SubjectsPrompt(const SubjectsPrompt &) = delete;
    SubjectsPrompt &operator=(const SubjectsPrompt &) = delete;
};

}

QCoro::Task<bool> HomeShell::startSubjectPrompt(std::function<void()> done)
{
    if (!AppState::instance().package)
        throw StateError(QStringLiteral("No package is active."));
    if (subjectsPromptRunning)
        co_return false;
    // Held by the chooser's action (dropped with it when the chooser is dismissed) and then by
    // the subjects dialog's flow.
    auto prompt = std::make_shared<SubjectsPrompt>();
    const SubjectChoices subjects = co_await PreferredSubjects::instance().read();
    if (!subjects.empty())
        co_return false;
    // The chooser calls back at most once, at once when the choice is trivial.
    ExamContentChooser::show(
        [done, prompt](const ExamContent &content) { spawn(askSubjects(content.id, done, prompt)); });
    co_return true;
}

QCoro::Task<> HomeShell::askSubjects(qint64 examContentId, std::function<void()> done,
                                     [[maybe_unused]] std::shared_ptr<void> prompt)
{
    const std::optional<SubjectChoices> selection =
        co_await showSelectUserSubjectsDialog(SubjectChoices {}, examContentId);
    if (!selection)
        co_return;
    // Through the shared list, which every view of the preferred subjects shows.
    co_await PreferredSubjects::instance().save(*selection, examContentId);
    if (done)
        done();
}
