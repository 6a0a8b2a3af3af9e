/*
 * Converts announcements to and from JSON and unpacks the actions nested inside them. The payload
 * is JSON text whose "actions" member is JSON text again, so actions() decodes twice: payloadMap()
 * opens the outer layer, then decodeObject the inner one. A layer that cannot be used becomes an
 * empty object, so callers see an announcement without actions.
 */
#include "app_notification.h"

#include "model/json/json_fields.h"
#include "model/model_log.h"
#include "support/async.h"

namespace {

// Decodes text that must hold a JSON object; anything else is reported and gives an empty object.
Json decodeObject(const QString &text, const char *what, qint64 id)
{
    const QString where = QStringLiteral("Announcement %1: %2").arg(QString::number(id), QLatin1String(what));
    try {
        Json decoded = parseJson(text);
        // Text such as [1] or 3 parses without an exception, so the kind needs its own check; it
        // then falls through to the empty object.
        if (decoded.is_object())
            return decoded;
        qCWarning(lcModel).noquote() << (where + QStringLiteral(" is not a JSON object; ignored"));
    } catch (const JsonFormatError &error) {
        qCWarning(lcModel).noquote() << (where + QStringLiteral(" is not JSON text; ignored (") + error.message()
                                         + QLatin1Char(')'));
    }
    return Json::object();
}

}

AppNotification::AppNotification(QString title, QString message)
    : title(std::move(title))
    , message(std::move(message))
{
}

AppNotification AppNotification::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("AppNotification"));
    AppNotification n(r.value<QString>("title", QString()), r.value<QString>("message", QString()));
    n.created_at = r.optional<QString>("created_at");
    n.id = r.optional<qint64>("id");
    n.thumbnail = r.optional<QString>("thumbnail");
    n.payload = r.optional<QString>("payload");
    n.viewed_at = r.optional<QString>("viewed_at");
    return n;
}

Json AppNotification::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("title", title)
        .put("message", message)
        .put("thumbnail", thumbnail)
        .put("payload", payload)
        .put("viewed_at", viewed_at)
        .take();
}

Json AppNotification::payloadMap() const
{
    // Having no payload is an ordinary case, so it returns before decodeObject could log a
    // warning.
    if (!payload || payload->isEmpty())
        return Json::object();
    // A record without an id is logged as announcement 0.
    return decodeObject(*payload, "payload", id.value_or(0));
}

Json AppNotification::actions() const
{
    // Kept in a local because the iterator below points into it.
    const Json map = payloadMap();
    const auto it = map.find("actions");
    if (it == map.end() || it->is_null())
        return Json::object();
    // An object nested directly, as in {"actions": {}}, is refused too: only text is decoded.
    if (!it->is_string()) {
        qCWarning(lcModel).noquote() << (QStringLiteral("Announcement %1: actions are %2, not JSON text; ignored")
                                             .arg(QString::number(id.value_or(0)), jsonfields::kindName(*it)));
        return Json::object();
    }
    return decodeObject(QString::fromStdString(it->get<std::string>()), "actions", id.value_or(0));
}
