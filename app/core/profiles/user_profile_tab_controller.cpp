/*
 * Feeds the profile tab with two row lists, the learner's details and the subject chips, both
 * rebuilt together by showDetails(). The learner is read from the app state on demand, and its
 * change signal triggers a rebuild. The subjects in _choices come from two sources: load() reads
 * them from the package, and the shared preferred-subjects model pushes its own on a change. The
 * counter _sharedShown settles a race between the two in favour of the shared model.
 */
#include "user_profile_tab_controller.h"

#include "core/core_log.h"
#include "core/home/preferred_subjects.h"
#include "core/util/subject_icons.h"
#include "model/packages/package.h"
#include "core/lists/row_list_model.h"
#include "support/async.h"
#include "user_profile_text.h"

#include <qcoro/qcorotask.h>

UserProfileTabController::UserProfileTabController(QObject *parent)
    : QObject(parent)
    , _details(new RowListModel({ "icon", "label", "value", "isLast" }, this))
    , _subjects(new RowListModel({ "subjectId", "name", "icon" }, this))
{
    connect(PreferredSubjects::instance().model(), &PreferredSubjectsModel::choicesChanged, this,
            &UserProfileTabController::showSharedSubjects);
}

void UserProfileTabController::showSharedSubjects()
{
    const PreferredSubjectsModel *shared = PreferredSubjects::instance().model();
    // Emptied for a profile switch: the next list read is shown.
    if (!shared->loaded())
        return;
    // Tells a load() still waiting for the package that its answer has been overtaken.
    ++_sharedShown;
    _choices = shared->choices();
    showDetails();
    emit subjectsChanged();
}

AppState *UserProfileTabController::appState() const
{
    if (_appState)
        return _appState;
    return AppState::installed();
}

void UserProfileTabController::setAppState(AppState *appState)
{
    if (_appState == appState)
        return;
    _appState = appState;
    follow(appState);
    emit appStateChanged();
    emit userChanged();
}

void UserProfileTabController::follow(AppState *app)
{
    // The former connection goes first, so only one app state at a time drives the tab; with a
    // null state none does.
    disconnect(_providerChanges);
    if (!app)
        return;
    _providerChanges = connect(app, &AppState::changed, this, [this] {
        showDetails();
        emit userChanged();
    });
}

const User *UserProfileTabController::user() const
{
    const AppState *app = appState();
    // Points into the app state and is no copy: use it at once and do not keep it across a
    // co_await or a change of user.
    return app && app->user ? &*app->user : nullptr;
}

bool UserProfileTabController::hasUser() const
{
    return user() != nullptr;
}

QString UserProfileTabController::name() const
{
    return user() ? user()->name : QString();
}

QString UserProfileTabController::username() const
{
    return user() ? user()->username : QString();
}

QString UserProfileTabController::initials() const
{
    return UserProfileText::initials(name());
}

QString UserProfileTabController::typeText() const
{
    return user() ? UserProfileText::titleCase(user()->type) : QString();
}

QString UserProfileTabController::country() const
{
    return user() ? user()->country : QString();
}

QString UserProfileTabController::subjectCountText() const
{
    return UserProfileText::subjectCount(int(_choices.size()));
}

QVariant UserProfileTabController::userArgument() const
{
    return user() ? ::userArgument(*user()) : QVariant();
}

void UserProfileTabController::componentComplete()
{
    // A state set explicitly is already followed by setAppState(); only the installed fallback
    // still needs its connection.
    if (!_appState)
        follow(appState());
    reload();
}

void UserProfileTabController::reload()
{
    spawn(load());
}

QCoro::Task<> UserProfileTabController::load()
{
    SubjectChoices choices;
    // Remembered for the comparison after the read. If it is 2 here and the shared model reports
    // meanwhile, the member becomes 3 and the package's answer is dropped.
    const int sharedShown = _sharedShown;
    const AppState *app = appState();
    if (app && app->package) {
        // This own reference keeps the package alive during the read, even if the app state
        // switches to another one.
        const std::shared_ptr<Package> package = app->package;
        try {
            choices = co_await guarded(this, package->userSubjects());
        } catch (const OwnerGone &) {
            // Rethrown to end the coroutine here, since the lines after the handlers use members
            // of this object.
            throw;
        } catch (const std::exception &error) {
            // The tab still shows the learner; only the subjects are missing.
            qCWarning(lcCore).noquote() << "Reading the learner's subjects failed:" << error.what();
        }
    }
    // After a failed read, or without a package, choices is empty and clears the subjects, unless
    // the shared model has supplied newer ones.
    if (sharedShown == _sharedShown)
        _choices = std::move(choices);
    showDetails();
    emit subjectsChanged();
    emit userChanged();
}

void UserProfileTabController::showDetails()
{
    QList<QVariantMap> rows;
    if (const User *learner = user()) {
        const QList<UserProfileDto> details = UserProfileText::getUserDetails(*learner, _choices);
        for (const UserProfileDto &row : details) {
            // The size is taken before the row is appended, so it equals the row's index: of 5
            // details, the last sees 4 == 5 - 1 and gets isLast.
            rows.append({ { QStringLiteral("icon"), row.icon },
                          { QStringLiteral("label"), row.label },
                          { QStringLiteral("value"), row.value },
                          { QStringLiteral("isLast"), rows.size() == details.size() - 1 } });
        }
    }
    // Without a learner the rows are empty, which clears the details of the former one.
    _details->setRows(std::move(rows));
    QList<QVariantMap> chips;
    for (const auto &[id, title] : _choices) {
        chips.append({ { QStringLiteral("subjectId"), id },
                       { QStringLiteral("name"), title },
                       { QStringLiteral("icon"), SubjectIcons::forSubject(title) } });
    }
    _subjects->setRows(std::move(chips));
}
