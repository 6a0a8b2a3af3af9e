/*
 * Converts a forum reply between server JSON and an object. Reading first builds the reply from
 * the values it cannot do without, then fills in the rest, so a missing required key stops the
 * load while missing optional data does not.
 */
#include "post.h"

#include "model/json/json_fields.h"

Post::Post(qint64 id, qint64 thread_id, QString content, QString created_at, QString updated_at)
    : id(id)
    , thread_id(thread_id)
    , content(std::move(content))
    , created_at(std::move(created_at))
    , updated_at(std::move(updated_at))
{
}

Post Post::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("Post"));
    Post post(r.required<qint64>("id"), r.required<qint64>("thread_id"), r.required<QString>("content"),
              r.required<QString>("created_at"), r.required<QString>("updated_at"));
    post.userable_id = r.optional<qint64>("userable_id");
    post.userable_type = r.optional<QString>("userable_type");
    // An absent count becomes 0, so afterwards it cannot be told from a real zero; the
    // std::optional members around it do keep that difference.
    post.likes_count = r.value<qint64>("likes_count", 0);
    post.dislikes_count = r.value<qint64>("dislikes_count", 0);
    post.parent_id = r.optional<qint64>("parent_id");
    post.userable = r.optional<User>("userable");
    return post;
}

Json Post::toJson() const
{
    return JsonWriter()
        .put("id", id)
        .put("thread_id", thread_id)
        .put("userable_id", userable_id)
        .put("userable_type", userable_type)
        .put("content", content)
        .put("likes_count", likes_count)
        .put("dislikes_count", dislikes_count)
        .put("parent_id", parent_id)
        .put("created_at", created_at)
        .put("updated_at", updated_at)
        .put("userable", userable)
        .take();
}
