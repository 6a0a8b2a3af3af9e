#include "register_user_details.h"

#include "core/init/app_settings.h"
#include "core/network/network_request.h"
#include "core/network/url.h"
#include "core/state/app_state.h"
#include "core/users/user_profile_service.h"
#include "model/json/json_fields.h"

#include <qcoro/qcorotask.h>

#include <QSet>

namespace {

// The local ids of the profiles whose registration request is under way, each kept while its
// run lasts.
class RegistrationUnderWay
{
public:
    explicit RegistrationUnderWay(QString localUserId)
        : _id(std::move(localUserId))
        , _first(!ids().contains(_id))
    {
        if (_first)
            ids().insert(_id);
    }
    ~RegistrationUnderWay()
    {
        if (_first)
            ids().remove(_id);
    }
    RegistrationUnderWay(const RegistrationUnderWay &) = delete;
    RegistrationUnderWay &operator=(const RegistrationUnderWay &) = delete;

    // No other run of this profile is under way.
    bool first() const { return _first; }

private:
    static QSet<QString> &ids()
    {
        static QSet<QString> underWay;
        return underWay;
    }

    const QString _id;
    const bool _first;
};

}

QCoro::Task<> RegisterUserDetails::run(User user, const AppState &appState)
{
    if (!user.isBaseUser || user.id)
        co_return;
    if (!AppSettings::mainServerConfigured())
        co_return;
    // One request at a time per profile: details saved while the start-up's request is under way
    // send nothing more, that request stores the server id.
    const RegistrationUnderWay underWay(user.localUserId.value_or(QString()));
    if (!underWay.first())
        co_return;

    Json params = user.toJson();
    if (appState.setting)
        params["unique_key"] = appState.setting->unique_key.toStdString();

    std::optional<qint64> serverId;
    bool registered = false;
    const QString url = Url::registerUser();
    QCoro::Task<ServerResult<Json>> request = NetworkRequest::postFor<Json>(url, std::move(params));
    const ServerResult<Json> result = co_await std::move(request);
    if (result.ok()) {
        registered = true;
        const std::optional<Json> &data = result.response->data;
        if (data && data->is_object()) {
            const auto id = data->find("id");
            if (id != data->end() && id->is_number()) {
                // A number that cannot be an id is no id: nothing is stored.
                try {
                    serverId = jsonfields::toInteger(*id, QStringLiteral("data.id"));
                } catch (...) {
                }
            }
        }
    }
    if (!registered || !serverId || !user.localUserId)
        co_return;

    // The profile may have been edited while the request was under way: set the server id on the
    // stored record rather than writing back the copy this request started with.
    UserProfileService &profiles = UserProfileService::instance();
    const QList<User> stored = co_await profiles.getProfiles();
    for (const User &profile : stored) {
        if (profile.localUserId == user.localUserId) {
            User updated = profile;
            updated.id = serverId;
            co_await profiles.updateProfile(updated);
            // The app-wide learner follows, so that what needs the server id (the forum's writes)
            // works from now on rather than from the next start.
            if (AppState::isInstalled()) {
                AppState &app = AppState::instance();
                if (app.user && app.user->localUserId == updated.localUserId) {
                    User current = *app.user;
                    current.id = serverId;
                    app.setUser(current);
                }
            }
            co_return;
        }
    }
}
