/*
 * Holds a learner record and separate text fields, checks the fields and stores the result. The
 * texts are loaded from the record and merged back only into the copy that submit() hands to
 * save(), while country, gender and type are written to the record at once. save() outlives the
 * page if need be: after its await it touches the form and the app state only through guarded
 * pointers.
 */
#include "user_details_form.h"

#include "core/core_log.h"
#include "core/users/register_user_details.h"
#include "core/util/message_service.h"
#include "storage/prefs/pref_service.h"
#include "support/async.h"
#include "user_profile_text.h"

#include <qcoro/qcorotask.h>

namespace {

const QString SaveFailedMessage = QStringLiteral("Unable to save this profile. Please try again.");

}

UserDetailsForm::UserDetailsForm(QObject *parent)
    : QObject(parent)
{
    loadFields();
}

AppState *UserDetailsForm::appState() const
{
    // A state set on the form wins; the installed one is looked up on each call, so it may be
    // installed after the form is made.
    if (_appState)
        return _appState;
    return AppState::installed();
}

void UserDetailsForm::setAppState(AppState *appState)
{
    if (_appState == appState)
        return;
    _appState = appState;
    emit appStateChanged();
}

QVariant UserDetailsForm::userArgument() const
{
    return _forEdit ? ::userArgument(_user) : QVariant();
}

void UserDetailsForm::setUserArgument(const QVariant &argument)
{
    const std::optional<User> given = userFromArgument(argument);
    _forEdit = given.has_value();
    // A copy: choices made here reach the app-wide profile only through a stored save.
    _user = given ? *given : User(QString(), QString(), QString());
    // The texts must be reloaded before the signals go out, or bindings would read the former
    // record's texts again.
    loadFields();
    emit recordChanged();
    emit fieldsChanged();
}

void UserDetailsForm::loadFields()
{
    _name = _user.name;
    _username = _user.username;
    _phone = _user.phone;
    _email = _user.email.value_or(QString());
    _referrer = _user.referrer.value_or(QString());
}

void UserDetailsForm::setCountry(const QString &country)
{
    if (_user.country == country)
        return;
    _user.country = country;
    emit fieldsChanged();
}

void UserDetailsForm::setGender(const QString &gender)
{
    // Empty text stands for no gender, so choosing "" on a record without one compares equal and
    // reports no change.
    const std::optional<QString> value = gender.isEmpty() ? std::nullopt : std::optional<QString>(gender);
    if (_user.gender == value)
        return;
    _user.gender = value;
    emit fieldsChanged();
}

void UserDetailsForm::setType(const QString &type)
{
    if (_user.type == type)
        return;
    _user.type = type;
    emit fieldsChanged();
}

void UserDetailsForm::setBusy(bool busy)
{
    if (_busy == busy)
        return;
    _busy = busy;
    emit busyChanged();
}

void UserDetailsForm::submit()
{
    if (_busy)
        return;
    // A required field fails only when empty: a name of blanks passes here.
    _nameError = _name.isEmpty() ? QStringLiteral("Please enter your name") : QString();
    _usernameError = _username.isEmpty() ? QStringLiteral("Please enter a username") : QString();
    _phoneError = _phone.isEmpty() ? QStringLiteral("Please enter your phone number") : QString();
    // Emitted on success too, so messages from an earlier attempt disappear.
    emit errorsChanged();
    if (!_nameError.isEmpty() || !_usernameError.isEmpty() || !_phoneError.isEmpty()) {
        MessageService::instance().showGlobal(QStringLiteral("Error: check that all fields are entered correctly"));
        return;
    }
    // The texts go in as typed, untrimmed.
    User record = _user;
    record.name = _name;
    record.username = _username;
    record.phone = _phone;
    record.email = _email;
    record.referrer = _referrer;
    spawn(save(std::move(record)));
}

void UserDetailsForm::skip()
{
    if (_busy)
        return;
    spawn(save(User::dummy()));
}

QCoro::Task<> UserDetailsForm::save(User record)
{
    // Taken before the first suspension, because the page or the app state may be destroyed while
    // the save is awaited.
    const QPointer<UserDetailsForm> self(this);
    const QPointer<AppState> app(appState());
    setBusy(true);
    // saveUser writes the details over the stored active profile and completes the record with
    // that profile's id, base flag and times.
    auto stored = std::make_shared<User>(std::move(record));
    bool ok = true;
    try {
        co_await PrefService::instance().saveUser(stored);
    } catch (const std::exception &error) {
        ok = false;
        qCWarning(lcCore).noquote() << "Saving the learner's details failed:" << error.what();
    }
    if (!ok) {
        if (self) {
            // Busy is cleared only on failure. After a stored save it stays set, so further
            // presses of submit() or skip() do nothing while the page leaves.
            setBusy(false);
            MessageService::instance().showPage(SaveFailedMessage);
        }
        co_return;
    }
    // Stored: the app-wide user follows even when the page went away meanwhile.
    if (app) {
        app->setUser(*stored);
        // Not awaited here: saved() does not depend on the registration's outcome.
        spawn(RegisterUserDetails::run(*stored, *app));
    }
    if (self) {
        _user = *stored;
        emit self->saved();
    }
}
