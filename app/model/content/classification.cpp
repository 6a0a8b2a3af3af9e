/*
 * Converts classifications and their links to topics to and from JSON. In both types fromJson
 * passes the required keys to the constructor and then fills in the optional ones, and toJson
 * writes them all back. A link holds bare ids, and nothing here looks up the classification or
 * topic they name.
 */
#include "classification.h"

#include "model/json/json_fields.h"

Classification::Classification(qint64 id, QString title)
    : id(id)
    , title(std::move(title))
{
}

Classification Classification::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("Classification"));
    Classification c(r.required<qint64>("id"), r.required<QString>("title"));
    // created_at is not declared in this class but inherited, so the constructor leaves it alone
    // and it is set afterwards.
    c.created_at = r.optional<QString>("created_at");
    c.description = r.optional<QString>("description");
    return c;
}

Json Classification::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("title", title)
        .put("description", description)
        .take();
}

TopicClassification::TopicClassification(qint64 id, qint64 classification_id, qint64 topic_id)
    : id(id)
    , classification_id(classification_id)
    , topic_id(topic_id)
{
}

TopicClassification TopicClassification::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("TopicClassification"));
    TopicClassification link(r.required<qint64>("id"), r.required<qint64>("classification_id"),
                             r.required<qint64>("topic_id"));
    link.created_at = r.optional<QString>("created_at");
    return link;
}

Json TopicClassification::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("classification_id", classification_id)
        .put("topic_id", topic_id)
        .take();
}
