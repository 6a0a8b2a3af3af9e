/*
 * Edits a working copy of a learner profile and stores it as a new or an updated one. Whether a
 * record was given decides both what the form starts from and which service call save() makes.
 * submit() builds a second copy with the trimmed texts, so a failed save leaves the working copy
 * and the typed texts untouched. After the await, save() reaches the form and the app state only
 * through guarded pointers.
 */
#include "user_profile_form.h"

#include "core/core_log.h"
#include "core/users/user_profile_service.h"
#include "core/util/message_service.h"
#include "support/async.h"
#include "user_profile_text.h"

#include <qcoro/qcorotask.h>

namespace {

User newProfile()
{
    User user { QString(), QString(), QString() };
    // Gives a new profile a chosen colour from the start: colorIndex() is 0, not -1.
    user.profileColor = UserProfileForm::profileColors().first();
    return user;
}

QString requiredMessage(const QString &text, const char *word)
{
    // An empty result means the field passes. Blanks "  " with the word "name" give "Please enter
    // the student name"; "Ada" gives an empty string.
    return text.trimmed().isEmpty() ? QStringLiteral("Please enter the student ") + QLatin1String(word) : QString();
}

}

const QList<qint64> &UserProfileForm::profileColors()
{
    // With alpha FF the values exceed the largest signed 32-bit integer, so they are held as
    // positive 64-bit numbers; a negative 32-bit form of the same colour would not match in
    // colorIndex().
    static const QList<qint64> values { 0xFF00897B, 0xFF1565C0, 0xFF6A1B9A, 0xFFC62828, 0xFFEF6C00, 0xFF2E7D32 };
    return values;
}

UserProfileForm::UserProfileForm(QObject *parent)
    : QObject(parent)
    , _profile(newProfile())
{
}

AppState *UserProfileForm::appState() const
{
    if (_appState)
        return _appState;
    return AppState::installed();
}

void UserProfileForm::setAppState(AppState *appState)
{
    if (_appState == appState)
        return;
    _appState = appState;
    emit appStateChanged();
}

QVariant UserProfileForm::userArgument() const
{
    return _isEditing ? ::userArgument(_profile) : QVariant();
}

void UserProfileForm::setUserArgument(const QVariant &argument)
{
    const std::optional<User> given = userFromArgument(argument);
    _isEditing = given.has_value();
    // Every field is copied: local id, base flag, server id, times and colour included.
    _profile = given ? *given : newProfile();
    _name = _profile.name;
    _username = _profile.username;
    _phone = _profile.phone;
    _email = _profile.email.value_or(QString());
    emit recordChanged();
    emit fieldsChanged();
}

void UserProfileForm::setCountry(const QString &country)
{
    if (_profile.country == country)
        return;
    _profile.country = country;
    emit fieldsChanged();
}

void UserProfileForm::setGender(const QString &gender)
{
    const std::optional<QString> value = gender.isEmpty() ? std::nullopt : std::optional<QString>(gender);
    if (_profile.gender == value)
        return;
    _profile.gender = value;
    emit fieldsChanged();
}

QList<QColor> UserProfileForm::colors()
{
    QList<QColor> result;
    // The low 32 bits are read as AARRGGBB: 0xFF1565C0 becomes alpha FF, red 15, green 65, blue
    // C0. The order must stay that of profileColors(), since colorIndex and chooseColor() count
    // positions there.
    for (const qint64 value : profileColors())
        result << QColor::fromRgba(QRgb(quint32(value)));
    return result;
}

int UserProfileForm::colorIndex() const
{
    // A profile without a colour also gives -1, as indexOf does for a colour not in the list;
    // 0xFF6A1B9A gives 2.
    return _profile.profileColor ? int(profileColors().indexOf(*_profile.profileColor)) : -1;
}

void UserProfileForm::chooseColor(int index)
{
    // An index outside the list is ignored and keeps the present colour, so -1 cannot be used to
    // clear it.
    if (index < 0 || index >= profileColors().size() || index == colorIndex())
        return;
    _profile.profileColor = profileColors().at(index);
    emit fieldsChanged();
}

void UserProfileForm::setSaving(bool saving)
{
    if (_saving == saving)
        return;
    _saving = saving;
    emit savingChanged();
}

void UserProfileForm::submit()
{
    if (_saving)
        return;
    _nameError = requiredMessage(_name, "name");
    _usernameError = requiredMessage(_username, "username");
    _phoneError = requiredMessage(_phone, "phone number");
    emit errorsChanged();
    if (!_nameError.isEmpty() || !_usernameError.isEmpty() || !_phoneError.isEmpty()) {
        MessageService::instance().showGlobal(QStringLiteral("Check that all required fields are entered correctly"));
        return;
    }
    User copy = _profile;
    copy.name = _name.trimmed();
    copy.username = _username.trimmed();
    copy.phone = _phone.trimmed();
    copy.email = _email.trimmed();
    spawn(save(std::move(copy)));
}

QCoro::Task<> UserProfileForm::save(User copy)
{
    const QPointer<UserProfileForm> self(this);
    const QPointer<AppState> app(appState());
    setSaving(true);
    // Stays empty when the service call throws, which is how the failure is recognised below.
    std::optional<User> stored;
    try {
        UserProfileService &service = UserProfileService::instance();
        // Read before the first suspension, while the form is still there; later reads of members
        // need the check on self.
        if (_isEditing)
            stored = co_await service.updateProfile(std::move(copy));
        else
            stored = co_await service.createProfile(std::move(copy));
    } catch (const std::exception &error) {
        qCWarning(lcCore).noquote() << "Saving a learner profile failed:" << error.what();
    }
    if (!stored) {
        if (self) {
            // Only a failure allows another submit(); after a stored save the flag stays set while
            // the page closes.
            setSaving(false);
            MessageService::instance().showPage(QStringLiteral("Unable to save this profile. Please try again."));
        }
        co_return;
    }
    // Stored: the shell shows the active learner's new details at once, even when the page went
    // away meanwhile.
    if (app && app->activeProfile && app->activeProfile->localUserId == stored->localUserId)
        app->setUser(*stored);
    if (self)
        emit self->saved(::userArgument(*stored));
}
