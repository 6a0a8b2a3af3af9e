#pragma once

#include "model/json/json_types.h"
#include "model/packages/box_object.h"
#include "model/record_fields.h"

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
    std::optional<QString> localUserId;       // "usr_" + a version-4 UUID
    bool isBaseUser = false;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> lastActiveAt;
    std::optional<qint64> profileColor; // 0xAARRGGBB

    static User fromJson(const Json &json);
    Json toJson() const;
    // An empty record for a reader to fill.
    static User forReading() { return User(QString(), QString(), QString()); }

    // The field table of the JSON and the box (model/record_fields.h); the local profile fields
    // have no JSON key; box field number 9 is not used.
    template <typename Table, typename Self>
    static void fields(Table &t, Self &u)
    {
        using namespace recordfield;
        t.field("id", 0, u.id, optional);
        t.field("username", 1, u.username, required);
        t.field("name", 2, u.name, required);
        t.field("phone", 3, u.phone, required);
        t.field("email", 4, u.email, optional);
        t.field("country", 5, u.country, orDefault(QStringLiteral("Nigeria")));
        t.field("gender", 6, u.gender, orDefault(QStringLiteral("male")));
        t.field("type", 7, u.type, orDefault(QStringLiteral("student")));
        t.field("referrer", 8, u.referrer, optional);
        t.field("regno", 10, u.regno, orDefault(QString()));
        t.field(noKey, 11, u.localUserId, optional);
        t.field(noKey, 12, u.isBaseUser, orDefaultInBoxToo(false));
        t.field(noKey, 13, u.createdAt, optional);
        t.field(noKey, 14, u.updatedAt, optional);
        t.field(noKey, 15, u.lastActiveAt, optional);
        t.field(noKey, 16, u.profileColor, optional);
    }

    // The anonymous placeholder learner of a device without a profile.
    static User dummy();
};
