/*
 * Converts a keyed value to and from JSON: key and value are required, while the id and both times
 * may be missing, and value passes through as text without being parsed here.
 */
#include "cache.h"

#include "model/json/json_fields.h"

Cache::Cache(QString key, QString value)
    : key(std::move(key))
    , value(std::move(value))
{
}

Cache Cache::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("Cache"));
    Cache cache(r.required<QString>("key"), r.required<QString>("value"));
    cache.created_at = r.optional<QString>("created_at");
    cache.id = r.optional<qint64>("id");
    cache.updated_at = r.optional<QString>("updated_at");
    return cache;
}

Json Cache::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("key", key)
        .put("value", value)
        .put("updated_at", updated_at)
        .take();
}
