#pragma once

#include "model/json/json_types.h"
#include "model/learner/user.h"

#include <QString>

#include <optional>

// A reply in a forum thread. Its created_at and updated_at are required texts of its own.
class Post
{
public:
    Post(qint64 id, qint64 thread_id, QString content, QString created_at, QString updated_at);

    qint64 id;
    qint64 thread_id;
    std::optional<qint64> userable_id;
    std::optional<QString> userable_type;
    QString content;
    qint64 likes_count = 0;
    qint64 dislikes_count = 0;
    std::optional<qint64> parent_id;
    QString created_at;
    QString updated_at;
    std::optional<User> userable;

    static Post fromJson(const Json &json);
    Json toJson() const;
};
