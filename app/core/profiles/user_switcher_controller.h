#pragma once

#include "core/state/page_controller.h"
#include "core/state/app_state.h"
#include "model/learner/user.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <optional>

class RowListModel;

// The controller of UserSwitcherPage: the stored profiles, the active one marked, and the switch
// to another one. A successful switch leaves "/home" as the only page and then says
// "Switched to <name>" for 2 s; a failed one gives the tile its button back and says
// "Unable to switch profiles. Please try again." for 4 s. When the page goes away during a switch,
// the switch completes and nothing follows.
class UserSwitcherController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    // The app-wide state; App.appState when none is set.
    Q_PROPERTY(AppState *appState READ appStateObject WRITE setAppState NOTIFY appStateChanged)
    // Rows: localUserId, name, username, initials, profileColor (invalid without a colour),
    // isBaseUser, isActive, isSwitching.
    Q_PROPERTY(RowListModel *profiles READ profiles CONSTANT)
    // The local id of the profile being switched to; empty when none.
    Q_PROPERTY(QString switchingId READ switchingId NOTIFY switchingIdChanged)

public:
    explicit UserSwitcherController(QObject *parent = nullptr);

    AppState *appStateObject() const { return _appState; }
    void setAppState(AppState *appState);
    RowListModel *profiles() const { return _profiles; }
    QString switchingId() const { return _switchingId; }

    // Reads the stored profiles again with the list in place (whenever the profile form closes);
    // a failure shows in errorText.
    Q_INVOKABLE void refresh();
    // The profile of a row as a page argument (for the profile form).
    Q_INVOKABLE QVariant profileArgument(int row) const;
    // Switches to the profile of a row; nothing for the active profile or one without local id.
    Q_INVOKABLE void switchTo(int row);
    QCoro::Task<void> switchUser(User profile);

    // Follows the app-wide profile, then reads the stored profiles.
    void componentComplete() override;

signals:
    void appStateChanged();
    void switchingIdChanged();

protected:
    // The first read of the stored profiles, and "Try again".
    QCoro::Task<void> loadPage() override;

private:
    AppState *appState() const;
    std::optional<QString> activeId() const;
    void showProfiles();
    void setSwitchingId(const QString &id);
    QCoro::Task<void> quietRefresh();

    QPointer<AppState> _appState;
    QMetaObject::Connection _providerChanges;
    RowListModel *_profiles;
    QList<User> _stored;
    QString _switchingId;
};
