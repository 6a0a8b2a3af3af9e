#pragma once

#include "core/state/app_global_provider.h"
#include "model/learner/user.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <optional>

class ProfileRowsModel;

// The controller of UserSwitcherPage: the stored profiles, the active one marked, and the switch
// to another one. A successful switch leaves "/home" as the only page and then says
// "Switched to <name>" for 2 s; a failed one gives the tile its button back and says
// "Unable to switch profiles. Please try again." for 4 s. When the page goes away during a switch,
// the switch completes and nothing follows.
class UserSwitcherController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The app-wide state; App.provider when none is set.
    Q_PROPERTY(AppGlobalProvider *provider READ providerObject WRITE setProvider NOTIFY providerChanged)
    // Rows: localUserId, name, username, initials, profileColor (invalid without a colour),
    // isBaseUser, isActive, isSwitching.
    Q_PROPERTY(ProfileRowsModel *profiles READ profiles CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The local id of the profile being switched to; empty when none.
    Q_PROPERTY(QString switchingId READ switchingId NOTIFY switchingIdChanged)
    // The failure of the last read of the profiles; empty when it succeeded or is running.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    explicit UserSwitcherController(QObject *parent = nullptr);

    AppGlobalProvider *providerObject() const { return _provider; }
    void setProvider(AppGlobalProvider *provider);
    ProfileRowsModel *profiles() const { return _profiles; }
    bool loading() const { return _loading; }
    QString switchingId() const { return _switchingId; }
    QString errorText() const { return _errorText; }

    // Reads the stored profiles again (when the page is made and whenever the profile form closes).
    Q_INVOKABLE void reload();
    QCoro::Task<void> load();
    // The profile of a row as a page argument (for the profile form).
    Q_INVOKABLE QVariant profileArgument(int row) const;
    // Switches to the profile of a row; nothing for the active profile or one without local id.
    Q_INVOKABLE void switchTo(int row);
    QCoro::Task<void> switchUser(User profile);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void providerChanged();
    void loadingChanged();
    void switchingIdChanged();
    void errorTextChanged();

private:
    AppGlobalProvider *provider() const;
    std::optional<QString> activeId() const;
    void showProfiles();
    void setSwitchingId(const QString &id);
    void setLoading(bool loading);
    void setErrorText(const QString &text);

    QPointer<AppGlobalProvider> _provider;
    QMetaObject::Connection _providerChanges;
    ProfileRowsModel *_profiles;
    QList<User> _stored;
    bool _loading = true;
    QString _switchingId;
    QString _errorText;
};
