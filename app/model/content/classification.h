#pragma once

#include "model/json/json_types.h"
#include "model/model.h"

#include <QString>

#include <optional>

// A named group of topics.
class Classification : public Model
{
public:
    Classification(qint64 id, QString title);

    qint64 id;
    QString title;
    std::optional<QString> description;

    static Classification fromJson(const Json &json);
    Json toJson() const;
};

// The link of one topic to one classification.
class TopicClassification : public Model
{
public:
    TopicClassification(qint64 id, qint64 classification_id, qint64 topic_id);

    qint64 id;
    qint64 classification_id;
    qint64 topic_id;

    static TopicClassification fromJson(const Json &json);
    Json toJson() const;
};
