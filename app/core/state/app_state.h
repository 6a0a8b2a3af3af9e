#pragma once

#include "model/learner/center.h"
#include "model/learner/setting.h"
#include "model/learner/user.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "support/replaceable.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <optional>

// The state that the whole application shares: the settings record, the tutorial centre, the
// active and all local profiles and the active content package. Made and installed by the start-up
// and kept for the whole run (App.appState); tests install their own. Readers read the fields when
// they need them; UI thread only.
class AppState : public QObject, public Replaceable<AppState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.appState")
    Q_PROPERTY(bool isFirstLaunch READ isFirstLaunchFlag NOTIFY changed)

public:
    explicit AppState(QObject *parent = nullptr);

    std::optional<bool> isFirstLaunch;
    std::shared_ptr<Setting> setting;
    std::optional<Center> center;
    std::optional<User> user;
    std::optional<User> activeProfile;
    QList<User> profiles;
    std::shared_ptr<Package> package;
    std::shared_ptr<PackageSetting> packageSetting;

    // Fills the state once at start-up; user and activeProfile both take the active profile.
    void init(std::shared_ptr<Package> package, std::shared_ptr<PackageSetting> packageSetting,
              std::optional<User> activeProfile, std::shared_ptr<Setting> setting, std::optional<Center> center,
              QList<User> profiles);

    // user and activeProfile become the profile; it replaces the entry of profiles with the same
    // local id in place, or is appended.
    AppState &setUser(const User &profile);

    // Activates a stored profile through the installed ProfileSwitching (a StateError when none is
    // installed): when the profile service refuses it nothing changes here;
    // otherwise the first launch is over, the profiles are read again, the profile becomes the
    // active one, reminders are planned again and the shell is reset.
    QCoro::Task<void> switchUser(User profile);

    // The active package and its settings; the stored package settings are written back and the
    // settings record remembers the package, without waiting for either write.
    QCoro::Task<void> setPackage(std::shared_ptr<Package> package, std::shared_ptr<PackageSetting> packageSetting);

    // The first of the active package's ordered exam contents; a StateError without a package or
    // when it has no exam content.
    ExamContent examContent() const;
    qint64 examContentId() const;

    void setFirstLaunch(std::optional<bool> value);
    bool isFirstLaunchFlag() const { return isFirstLaunch.value_or(false); }

signals:
    void changed();

private:
    friend Replaceable<AppState>;
    // What instance() gives while nothing is installed: fails with StateError.
    static AppState &processDefault();
};
