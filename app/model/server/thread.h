/*
 * Holds a forum thread as plain values, replies included, so copying a thread copies its loaded
 * posts as well.
 */
#pragma once

#include "model/json/json_types.h"
#include "model/learner/user.h"
#include "model/server/post.h"

#include <QString>

#include <optional>
#include <vector>

// A forum thread. Its created_at and updated_at are required texts of its own.
class Thread
{
public:
    Thread(qint64 id, QString title, QString content, QString created_at, QString updated_at);

    qint64 id;
    std::optional<qint64> forum_category_id;
    std::optional<qint64> userable_id;
    std::optional<QString> userable_type;
    QString title;
    QString content;
    // The count as read from the server; it can be set while posts holds nothing, so do not use it
    // to index that list.
    qint64 posts_count = 0;
    qint64 favourites_count = 0;
    QString created_at;
    QString updated_at;
    std::optional<User> userable;
    std::optional<std::vector<Post>> posts;

    static Thread fromJson(const Json &json);
    Json toJson() const;
};
