#pragma once

#include "core/state/app_state.h"
#include "model/learner/user.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

// The form behind UserDetailsPage: the active learner's details, on first run (no record given)
// or to edit (the active profile given as record). It edits its own copy: nothing reaches the
// app-wide profile until a save is stored. Saving stores the details as the active profile's
// (PrefService::saveUser), and only then makes them the app-wide user, starts the base profile's
// registration with the main server and reports saved(); a failed save keeps the form as it was
// with "Unable to save this profile. Please try again.".
class UserDetailsForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The app-wide state; App.appState when none is set.
    Q_PROPERTY(AppState *appState READ appStateObject WRITE setAppState NOTIFY appStateChanged)
    // The record to edit (a User), or nothing for the first-run form. Set it once, first.
    Q_PROPERTY(QVariant user READ userArgument WRITE setUserArgument NOTIFY recordChanged)
    Q_PROPERTY(bool forEdit READ forEdit NOTIFY recordChanged)
    Q_PROPERTY(QString name MEMBER _name NOTIFY fieldsChanged)
    Q_PROPERTY(QString username MEMBER _username NOTIFY fieldsChanged)
    Q_PROPERTY(QString phone MEMBER _phone NOTIFY fieldsChanged)
    Q_PROPERTY(QString email MEMBER _email NOTIFY fieldsChanged)
    Q_PROPERTY(QString referrer MEMBER _referrer NOTIFY fieldsChanged)
    Q_PROPERTY(QString country READ country WRITE setCountry NOTIFY fieldsChanged)
    // Empty when the record has no gender.
    Q_PROPERTY(QString gender READ gender WRITE setGender NOTIFY fieldsChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY fieldsChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY errorsChanged)
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY errorsChanged)
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY errorsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit UserDetailsForm(QObject *parent = nullptr);

    AppState *appStateObject() const { return _appState; }
    void setAppState(AppState *appState);
    QVariant userArgument() const;
    void setUserArgument(const QVariant &argument);
    bool forEdit() const { return _forEdit; }
    QString country() const { return _user.country; }
    void setCountry(const QString &country);
    QString gender() const { return _user.gender.value_or(QString()); }
    void setGender(const QString &gender);
    QString type() const { return _user.type.value_or(QString()); }
    void setType(const QString &type);
    QString nameError() const { return _nameError; }
    QString usernameError() const { return _usernameError; }
    QString phoneError() const { return _phoneError; }
    bool busy() const { return _busy; }
    // The record as the form holds it now (the field texts are written in by a save).
    const User &record() const { return _user; }

    // The main button: checks the required fields (empty fails, blanks pass), then saves the
    // details as typed.
    Q_INVOKABLE void submit();
    // "Skip for now": saves the placeholder learner without any check.
    Q_INVOKABLE void skip();
    // The same save, for tests: completes once the save is stored (or failed).
    QCoro::Task<void> save(User record);

signals:
    void appStateChanged();
    void recordChanged();
    void fieldsChanged();
    void errorsChanged();
    void busyChanged();
    // The details are stored and are the app-wide user: the page leaves.
    void saved();

private:
    AppState *appState() const;
    void setBusy(bool busy);
    void loadFields();

    QPointer<AppState> _appState;
    User _user { QString(), QString(), QString() };
    bool _forEdit = false;
    QString _name, _username, _phone, _email, _referrer;
    QString _nameError, _usernameError, _phoneError;
    bool _busy = false;
};
