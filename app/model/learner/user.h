#pragma once

#include "model/json/json_types.h"
#include "model/packages/box_object.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A learner profile: a local profile of this device and the learner as the main server knows
// it. The local profile fields have no JSON key.
class User : public BoxObject
{
public:
    User(QString name, QString phone, QString username);

    std::optional<qint64> id; // the learner's id on the main server
    QString username;
    QString name;
    QString phone;
    std::optional<QString> email;
    QString country = QStringLiteral("Nigeria");
    std::optional<QString> gender = QStringLiteral("male");
    std::optional<QString> type = QStringLiteral("student");
    std::optional<QString> referrer;
    std::optional<QString> regno = QString(); // candidate number
    std::optional<QString> localUserId; // "usr_" + a version-4 UUID
    bool isBaseUser = false;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> lastActiveAt;
    std::optional<qint64> profileColor; // 0xAARRGGBB

    static User fromJson(const Json &json);
    Json toJson() const;

    // The anonymous placeholder learner of a device without a profile.
    static User dummy();
};
