#include "user.h"

#include "model/json/json_fields.h"
#include "model/packages/edition_info.h"

User::User(QString name, QString phone, QString username)
    : username(std::move(username))
    , name(std::move(name))
    , phone(std::move(phone))
{
}

User User::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("User"));
    User user(r.required<QString>("name"), r.required<QString>("phone"), r.required<QString>("username"));
    user.id = r.optional<qint64>("id");
    user.email = r.optional<QString>("email");
    user.country = r.value<QString>("country", QStringLiteral("Nigeria"));
    user.gender = r.value<QString>("gender", QStringLiteral("male"));
    user.type = r.value<QString>("type", QStringLiteral("student"));
    user.referrer = r.optional<QString>("referrer");
    user.regno = r.value<QString>("regno", QString());
    return user;
}

Json User::toJson() const
{
    return JsonWriter()
        .put("id", id)
        .put("username", username)
        .put("name", name)
        .put("phone", phone)
        .put("email", email)
        .put("country", country)
        .put("gender", gender)
        .put("type", type)
        .put("referrer", referrer)
        .put("regno", regno)
        .take();
}

User User::dummy()
{
    User user(QStringLiteral("Anonymous User"), QStringLiteral("09000000000"), QStringLiteral("user"));
    user.email = EditionInfo::instance().generateEmail();
    user.gender = std::nullopt;
    return user;
}
