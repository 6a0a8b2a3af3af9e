/*
 * Lists the stored learner profiles and switches the app to one of them. A read fills _stored, and
 * showProfiles builds the model rows from it in the same order, so a row number from the page
 * indexes both. Between reads only the isActive and isSwitching marks are updated in place. The
 * page may be gone when an asynchronous step resumes: a read then ends with OwnerGone, and a
 * switch checks a QPointer.
 */
#include "user_switcher_controller.h"

#include "core/core_log.h"
#include "core/routes/router.h"
#include "core/users/user_profile_service.h"
#include "core/util/message_service.h"
#include "core/lists/row_list_model.h"
#include "support/async.h"
#include "user_profile_text.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <qcoro/qcorotask.h>

namespace {

// Shows a page message once the next frame of the window is on screen (at once without a
// shown window).
void showAfterNextFrame(QQuickWindow *window, const QString &message, int durationMs)
{
    MessageService *messages = &MessageService::instance();
    if (!window || !window->isExposed()) {
        messages->showPageFor(message, durationMs);
        return;
    }
    // Waiting for frameSwapped lets the window present a frame before the message comes; the
    // single-shot connection keeps later frames from repeating it.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, messages,
        [messages, message, durationMs] { messages->showPageFor(message, durationMs); }, Qt::SingleShotConnection);
    // Requests a frame, since an idle window may render none and the message would then keep
    // waiting.
    window->update();
}

}

// The role names must match the keys built in showProfiles and the names given to update().
UserSwitcherController::UserSwitcherController(QObject *parent)
    : PageController(parent)
    , _profiles(new RowListModel(
          { "localUserId", "name", "username", "initials", "profileColor", "isBaseUser", "isActive", "isSwitching" },
          this))
{
}

AppState *UserSwitcherController::appState() const
{
    // _appState is a QPointer, so a destroyed state reads as null and the installed one takes
    // over.
    if (_appState)
        return _appState;
    return AppState::installed();
}

void UserSwitcherController::setAppState(AppState *appState)
{
    if (_appState == appState)
        return;
    _appState = appState;
    emit appStateChanged();
}

std::optional<QString> UserSwitcherController::activeId() const
{
    const AppState *app = appState();
    return app && app->activeProfile ? app->activeProfile->localUserId : std::nullopt;
}

void UserSwitcherController::componentComplete()
{
    // The active mark follows the app-wide profile (a profile edited on the form, a switch).
    if (AppState *app = appState()) {
        _providerChanges = connect(app, &AppState::changed, this, [this] {
            const std::optional<QString> active = activeId();
            _profiles->update("isActive", [&active](const QVariantMap &row) {
                return QVariant(active && row.value(QStringLiteral("localUserId")).toString() == *active);
            });
        });
    }
    PageController::componentComplete();
}

void UserSwitcherController::refresh()
{
    spawn(quietRefresh());
}

QCoro::Task<> UserSwitcherController::quietRefresh()
{
    setErrorText(QString());
    try {
        co_await loadPage();
    } catch (const OwnerGone &) {
        // Must not reach the catch-all below, where setErrorText would use a controller that no
        // longer exists.
        throw;
    } catch (...) {
        setErrorText(errorTextFor(std::current_exception()));
    }
}

QCoro::Task<> UserSwitcherController::loadPage()
{
    try {
        // _stored is replaced only after a successful read, so a failure leaves the old list and
        // its row numbers in step.
        QList<User> stored = co_await guarded(this, UserProfileService::instance().getProfiles());
        _stored = std::move(stored);
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcCore).noquote() << "Reading the learner profiles failed:" << QString::fromUtf8(error.what());
        throw;
    }
    showProfiles();
}
void UserSwitcherController::showProfiles()
{
    const std::optional<QString> active = activeId();
    QList<QVariantMap> rows;
    for (const User &user : std::as_const(_stored)) {
        const QString id = user.localUserId.value_or(QString());
        // Without the test of active, a profile lacking an id would equal an empty active id and
        // be marked active. The id test in isSwitching likewise keeps such a profile from matching
        // the empty _switchingId of an idle page. The colour is read as 0xAARRGGBB, so 0x80FF0000
        // is half-transparent red.
        rows.append(
            { { QStringLiteral("localUserId"), id },
              { QStringLiteral("name"), user.name },
              { QStringLiteral("username"), user.username },
              { QStringLiteral("initials"), UserProfileText::initials(user.name) },
              { QStringLiteral("profileColor"),
                user.profileColor ? QVariant(QColor::fromRgba(QRgb(quint32(*user.profileColor)))) : QVariant() },
              { QStringLiteral("isBaseUser"), user.isBaseUser },
              { QStringLiteral("isActive"), active && user.localUserId == active },
              { QStringLiteral("isSwitching"), !id.isEmpty() && id == _switchingId } });
    }
    _profiles->setRows(std::move(rows));
}

void UserSwitcherController::setSwitchingId(const QString &id)
{
    if (_switchingId == id)
        return;
    _switchingId = id;
    _profiles->update("isSwitching", [&id](const QVariantMap &row) {
        return QVariant(!id.isEmpty() && row.value(QStringLiteral("localUserId")).toString() == id);
    });
    emit switchingIdChanged();
}

QVariant UserSwitcherController::profileArgument(int row) const
{
    return row >= 0 && row < _stored.size() ? userArgument(_stored.at(row)) : QVariant();
}

void UserSwitcherController::switchTo(int row)
{
    if (row < 0 || row >= _stored.size())
        return;
    // The coroutine takes the profile by value, so a refresh that replaces _stored during the
    // switch does not change it.
    spawn(switchUser(_stored.at(row)));
}

QCoro::Task<> UserSwitcherController::switchUser(User profile)
{
    if (!profile.localUserId || profile.localUserId->isEmpty() || profile.localUserId == activeId())
        co_return;
    AppState *app = appState();
    if (!app)
        co_return;
    const QPointer<UserSwitcherController> self(this);
    setSwitchingId(*profile.localUserId);
    bool switched = false;
    try {
        // Awaited without guarded(), unlike the read in loadPage; the check of self below stands
        // in for it before any member is used again.
        co_await app->switchUser(profile);
        switched = true;
    } catch (const std::exception &error) {
        qCWarning(lcCore).noquote() << "Switching the learner profile failed:" << error.what();
    }
    if (!self)
        co_return;
    if (!switched) {
        setSwitchingId(QString());
        MessageService::instance().showPageFor(QStringLiteral("Unable to switch profiles. Please try again."), 4000);
        co_return;
    }
    // Clearing the pages may end this controller, so only locals are used from here on; profile
    // lives in the coroutine frame.
    QQuickItem *home = Router::instance().clearAndPush(QStringLiteral("/home"));
    showAfterNextFrame(home ? home->window() : nullptr, QStringLiteral("Switched to ") + profile.name, 2000);
}
