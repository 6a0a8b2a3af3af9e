#pragma once

#include "model/json/json_types.h"
#include "model/model.h"

#include <QString>

#include <optional>

// A server announcement or a push message (a row of app_notification, or an item of the
// server's announcement list), with an optional JSON payload of actions.
class AppNotification : public Model
{
public:
    AppNotification(QString title, QString message);

    std::optional<qint64> id;
    QString title;
    QString message;
    std::optional<QString> thumbnail;
    std::optional<QString> payload; // JSON text of an object
    std::optional<QString> viewed_at;

    // A null or absent title or message reads as the empty text, so that one incomplete row does
    // not break a list; a title or message of another kind is still a type error.
    static AppNotification fromJson(const Json &json);
    Json toJson() const;

    // The payload as a JSON object; empty when there is none. A payload that is not JSON text of
    // an object is logged and reads as empty.
    Json payloadMap() const;
    // The payload's "actions" member, JSON text of an object, decoded: action name -> settings.
    // Empty when absent or null; logged and empty when it is not text of a JSON object.
    Json actions() const;
};
