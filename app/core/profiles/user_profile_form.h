#pragma once

#include "core/state/app_state.h"
#include "model/learner/user.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

// The form behind UserProfileFormPage: creates a local profile (no record given) or edits any
// stored profile (the record given), through UserProfileService. It works on a copy of the
// record; type, referrer and candidate number keep the copy's values. A save that reaches the
// active profile makes it the app-wide user at once. A created profile is not activated, and the
// form never registers a profile with the server.
class UserProfileForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The app-wide state; App.appState when none is set.
    Q_PROPERTY(AppState *appState READ appStateObject WRITE setAppState NOTIFY appStateChanged)
    // The profile to edit (a User), or nothing to create one. Set it once, first.
    Q_PROPERTY(QVariant user READ userArgument WRITE setUserArgument NOTIFY recordChanged)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY recordChanged)
    Q_PROPERTY(QString name MEMBER _name NOTIFY fieldsChanged)
    Q_PROPERTY(QString username MEMBER _username NOTIFY fieldsChanged)
    Q_PROPERTY(QString phone MEMBER _phone NOTIFY fieldsChanged)
    Q_PROPERTY(QString email MEMBER _email NOTIFY fieldsChanged)
    Q_PROPERTY(QString country READ country WRITE setCountry NOTIFY fieldsChanged)
    // Empty when the profile has no gender.
    Q_PROPERTY(QString gender READ gender WRITE setGender NOTIFY fieldsChanged)
    // The six colours offered, and the position of the chosen one (-1 for a colour not offered).
    Q_PROPERTY(QList<QColor> colors READ colors CONSTANT)
    Q_PROPERTY(int colorIndex READ colorIndex WRITE chooseColor NOTIFY fieldsChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY errorsChanged)
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY errorsChanged)
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY errorsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    // The colours as 0xAARRGGBB, the first being a new profile's.
    static const QList<qint64> &profileColors();

    explicit UserProfileForm(QObject *parent = nullptr);

    AppState *appStateObject() const { return _appState; }
    void setAppState(AppState *appState);
    QVariant userArgument() const;
    void setUserArgument(const QVariant &argument);
    bool isEditing() const { return _isEditing; }
    QString country() const { return _profile.country; }
    void setCountry(const QString &country);
    QString gender() const { return _profile.gender.value_or(QString()); }
    void setGender(const QString &gender);
    static QList<QColor> colors();
    int colorIndex() const;
    void chooseColor(int index);
    QString nameError() const { return _nameError; }
    QString usernameError() const { return _usernameError; }
    QString phoneError() const { return _phoneError; }
    bool saving() const { return _saving; }
    // The working copy (the field texts are written in by a save).
    const User &profile() const { return _profile; }

    // The main button: checks the required fields (empty or blank fails), then stores the
    // trimmed texts.
    Q_INVOKABLE void submit();

signals:
    void appStateChanged();
    void recordChanged();
    void fieldsChanged();
    void errorsChanged();
    void savingChanged();
    // The profile is stored (given as a User): the page closes.
    void saved(const QVariant &profile);

private:
    AppState *appState() const;
    void setSaving(bool saving);
    QCoro::Task<void> save(User copy);

    QPointer<AppState> _appState;
    User _profile { QString(), QString(), QString() };
    bool _isEditing = false;
    QString _name, _username, _phone, _email;
    QString _nameError, _usernameError, _phoneError;
    bool _saving = false;
};
