/*
 * Converts a forum thread, with any replies sent along, between server JSON and an object. The
 * required values go through the constructor, and the optional ones are assigned to the finished
 * object, so only the former must be present for a thread to load.
 */
#include "thread.h"

#include "model/json/json_fields.h"

Thread::Thread(qint64 id, QString title, QString content, QString created_at, QString updated_at)
    : id(id)
    , title(std::move(title))
    , content(std::move(content))
    , created_at(std::move(created_at))
    , updated_at(std::move(updated_at))
{
}

Thread Thread::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("Thread"));
    Thread thread(r.required<qint64>("id"), r.required<QString>("title"), r.required<QString>("content"),
                  r.required<QString>("created_at"), r.required<QString>("updated_at"));
    thread.forum_category_id = r.optional<qint64>("forum_category_id");
    thread.userable_id = r.optional<qint64>("userable_id");
    thread.userable_type = r.optional<QString>("userable_type");
    // Missing counts read as 0. The count is taken from its own key and is not compared with the
    // number of posts in the list below.
    thread.posts_count = r.value<qint64>("posts_count", 0);
    thread.favourites_count = r.value<qint64>("favourites_count", 0);
    thread.userable = r.optional<User>("userable");
    // An absent list stays empty as an optional, which differs from a present list with no posts
    // in it.
    thread.posts = r.optional<std::vector<Post>>("posts");
    return thread;
}

Json Thread::toJson() const
{
    return JsonWriter()
        .put("id", id)
        .put("forum_category_id", forum_category_id)
        .put("userable_id", userable_id)
        .put("userable_type", userable_type)
        .put("title", title)
        .put("content", content)
        .put("posts_count", posts_count)
        .put("favourites_count", favourites_count)
        .put("created_at", created_at)
        .put("updated_at", updated_at)
        .put("userable", userable)
        .put("posts", posts)
        .take();
}
