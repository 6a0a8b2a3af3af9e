#pragma once

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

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
    QCoro::Task<> saveActiveUserId(std::optional<QString> id);
    QCoro::Task<std::vector<std::shared_ptr<User>>> userProfiles();
    QCoro::Task<> saveUserProfiles(std::vector<std::shared_ptr<User>> profiles);
    QCoro::Task<std::shared_ptr<User>> user();
    QCoro::Task<> saveUser(std::shared_ptr<User> user);
    QCoro::Task<> migrateLegacyUserPreferences(QString profileId);

    QCoro::Task<> startUserSession();
    QCoro::Task<> setLoginTime();
    QCoro::Task<std::optional<QDateTime>> loginTime();

private:
    PrefBox &_box;
};
