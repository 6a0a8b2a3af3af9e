/*
 * Sends the centre search and turns the answer into a list of centres. Each failure on the way
 * gives no list at all, which lets the caller tell it from a search without results.
 */
#include "list_centers.h"

#include "community/community_log.h"
#include "core/network/network_request.h"
#include "core/network/url.h"
#include "model/learner/center.h"

#include <qcoro/qcorotask.h>

QCoro::Task<std::optional<std::vector<Center>>> ListCenters::run(std::optional<QString> lga,
                                                                 std::optional<QString> state, const QObject *owner)
{
    Json params = Json::object();
    params["state"] = state ? Json(state->toStdString()) : Json(nullptr);
    params["lga"] = lga ? Json(lga->toStdString()) : Json(nullptr);
    params["type"] = "";
    QCoro::Task<ServerResult<Json>> request =
        NetworkRequest::postFor<Json>(Url::listCenters(), std::move(params), NetworkRequest::defaultTimeout, owner);
    const ServerResult<Json> result = co_await std::move(request);
    if (!result.ok())
        co_return std::nullopt;
    const Json data = result.response->data.value_or(Json());
    // The end iterator only fills the variable when the data is no object; the next check tests
    // the type first. Missing data became null above and is refused there too.
    const auto list = data.is_object() ? data.find("data") : data.end();
    if (!data.is_object() || list == data.end() || !list->is_array()) {
        qCWarning(lcCommunity) << "tutorial centres: the answer holds no list of centres";
        co_return std::nullopt;
    }
    std::vector<Center> centers;
    try {
        // The list is read whole or not at all: if the third of twenty centres is unreadable, the
        // two already read are dropped as well.
        for (const Json &item : *list)
            centers.push_back(Center::fromJson(item));
    } catch (const AppError &error) {
        qCWarning(lcCommunity).noquote() << "tutorial centres: a centre cannot be read:" << error.message();
        co_return std::nullopt;
    }
    co_return centers;
}
