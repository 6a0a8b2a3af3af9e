#pragma once

#include <QDateTime>
#include <QString>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <optional>
#include <vector>

class PrefBox;
class User;

// The local profiles of the preference box: the profile list, the active profile id, the
// active learner's record, the learner's session start and the move of entries stored before
// profiles existed under the profile's own keys.
class LearnerPrefs
{
public:
    explicit LearnerPrefs(PrefBox &box);

    QCoro::Task<std::optional<QString>> activeUserId();
    QCoro::Task<void> saveActiveUserId(std::optional<QString> id);
    QCoro::Task<std::vector<std::shared_ptr<User>>> userProfiles();
    QCoro::Task<void> saveUserProfiles(std::vector<std::shared_ptr<User>> profiles);
    QCoro::Task<std::shared_ptr<User>> user();
    QCoro::Task<void> saveUser(std::shared_ptr<User> user);
    QCoro::Task<void> migrateLegacyUserPreferences(QString profileId);

    QCoro::Task<void> startUserSession();
    QCoro::Task<void> setLoginTime();
    QCoro::Task<std::optional<QDateTime>> loginTime();

private:
    PrefBox &_box;
};
