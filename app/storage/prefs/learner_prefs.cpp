/*
 * Keeps learner records as values in the preference box, in two places: a list under "users" and a
 * single record under "user". The stored active profile id links them: user() looks for that id in
 * the list and falls back to the single record, while saveUser() writes both. Each operation
 * fetches the box through PrefBox, so nothing is cached here. Session times live under keys formed
 * from the active id, and migrateLegacyUserPreferences() moves older keys to such per-profile
 * forms.
 */
#include "learner_prefs.h"

#include "pref_box.h"
#include "model/json/json_fields.h"
#include "model/learner/user.h"
#include "storage/boxes/box.h"
#include "storage/boxes/record_adapters.h"
#include "support/clock.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

namespace {
const QString UsersKey = QStringLiteral("users");
const QString UserKey = QStringLiteral("user");
}

LearnerPrefs::LearnerPrefs(PrefBox &box)
    : _box(box)
{
}

QCoro::Task<std::optional<QString>> LearnerPrefs::activeUserId()
{
    const auto id = co_await _box.activeUserId();
    co_return id;
}

QCoro::Task<> LearnerPrefs::saveActiveUserId(std::optional<QString> id)
{
    co_await _box.saveActiveUserId(std::move(id));
}

// A stored value that is not a list reads as an empty list, and elements that are not User records
// are skipped. Callers may therefore dereference each returned pointer, as user() and saveUser()
// do.
QCoro::Task<std::vector<std::shared_ptr<User>>> LearnerPrefs::userProfiles()
{
    const auto box = co_await _box.get();
    std::vector<std::shared_ptr<User>> profiles;
    const BoxValue stored = box->get(UsersKey);
    if (const auto *list = stored.as<BoxValue::List>()) {
        for (const BoxValue &element : *list) {
            if (auto user = element.record<User>())
                profiles.push_back(std::move(user));
        }
    }
    co_return profiles;
}

// Replaces the whole list, so a profile absent from the argument is gone afterwards. To change one
// profile, read the list, alter it and save all of it, as saveUser() does.
QCoro::Task<> LearnerPrefs::saveUserProfiles(std::vector<std::shared_ptr<User>> profiles)
{
    const auto box = co_await _box.get();
    BoxValue::List list;
    for (auto &profile : profiles)
        list.push_back(BoxValue::ofRecord(std::move(profile)));
    co_await box->put(UsersKey, BoxValue(std::move(list)));
}

QCoro::Task<std::shared_ptr<User>> LearnerPrefs::user()
{
    const auto profiles = co_await userProfiles();
    const auto id = co_await activeUserId();
    if (id) {
        for (const auto &profile : profiles) {
            if (profile->localUserId == *id)
                co_return profile;
        }
    }
    const auto box = co_await _box.get();
    // Reached when no id is active or no profile in the list carries it.
    co_return box->getRecord<User>(UserKey);
}

// The list entry's identity and dates win over those of the incoming record, and its server id and
// colour only fill gaps. These changes are made on the caller's own object, since the pointer is
// shared.
QCoro::Task<> LearnerPrefs::saveUser(std::shared_ptr<User> user)
{
    auto profiles = co_await userProfiles();
    const auto id = co_await activeUserId();
    if (id) {
        for (auto &profile : profiles) {
            if (profile->localUserId != *id)
                continue;
            user->localUserId = profile->localUserId;
            user->isBaseUser = profile->isBaseUser;
            // A copy made before the learner was registered keeps the server id stored since.
            if (!user->id)
                user->id = profile->id;
            user->createdAt = profile->createdAt;
            user->lastActiveAt = profile->lastActiveAt;
            user->updatedAt = Clock::instance().now();
            if (!user->profileColor)
                user->profileColor = profile->profileColor;
            profile = user;
            co_await saveUserProfiles(profiles);
            break;
        }
    }
    // Runs with or without a match in the list, so the fallback record of user() follows each
    // save.
    const auto box = co_await _box.get();
    co_await box->put(UserKey, BoxValue::ofRecord(std::move(user)));
}

QCoro::Task<> LearnerPrefs::migrateLegacyUserPreferences(QString profileId)
{
    const auto box = co_await _box.get();
    static const QStringList plainNames { QStringLiteral("reminders"), QStringLiteral("show_score_prediction"),
                                          QStringLiteral("practice_theory"), QStringLiteral("login_time"),
                                          QStringLiteral("disallow_app_rating_prompt") };
    // Keys are copied first because the loop below adds and removes entries of the same box. Keys
    // that are not text are left alone.
    std::vector<QString> snapshot;
    for (const BoxKey &key : box->keys()) {
        if (const QString *text = std::get_if<QString>(&key))
            snapshot.push_back(*text);
    }
    for (const QString &key : snapshot) {
        QString newKey;
        if (plainNames.contains(key)) {
            newKey = PrefBox::learnerKey(profileId, key);
        } else {
            for (const QString &prefix : { QStringLiteral("active_exam"), QStringLiteral("subjects") }) {
                // With profile "p1", "subjects12" becomes "subjects:p1:12". A key that already has
                // the colon after its prefix is skipped, so a second run does not move it again,
                // and a bare "subjects" has no rest and stays.
                if (key.startsWith(prefix) && !key.startsWith(prefix + QLatin1Char(':'))) {
                    const QString rest = key.mid(prefix.size());
                    if (!rest.isEmpty())
                        newKey = prefix + QLatin1Char(':') + profileId + QLatin1Char(':') + rest;
                }
            }
        }
        if (newKey.isEmpty())
            continue;
        // A value already under the new key wins and the old one is dropped. The write is awaited
        // before the removal, so a failed write leaves the old entry in place.
        if (!box->contains(newKey))
            co_await box->put(newKey, box->get(key));
        co_await box->remove(key);
    }
}

QCoro::Task<> LearnerPrefs::startUserSession()
{
    co_await loginTime();
    co_await setLoginTime();
}

QCoro::Task<> LearnerPrefs::setLoginTime()
{
    const QString key = co_await _box.activeLearnerKey(QStringLiteral("login_time"));
    const auto box = co_await _box.get();
    // Stored as a 64-bit count of milliseconds, the type loginTime() asks for; a value of another
    // type would read there as no time.
    co_await box->put(key, Clock::instance().now().toMSecsSinceEpoch());
}

QCoro::Task<std::optional<QDateTime>> LearnerPrefs::loginTime()
{
    const QString key = co_await _box.activeLearnerKey(QStringLiteral("login_time"));
    const auto box = co_await _box.get();
    const BoxValue stored = box->get(key);
    if (const qint64 *ms = stored.as<qint64>())
        co_return QDateTime::fromMSecsSinceEpoch(*ms);
    co_return std::nullopt;
}
