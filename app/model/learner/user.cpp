/*
 * Builds learner profiles and converts them to and from JSON by one field table; fields without a
 * key keep their member defaults on reading.
 */
#include "user.h"

#include "model/json/record_json.h"
#include "model/packages/edition_info.h"

User::User(QString name, QString phone, QString username)
    : username(std::move(username))
    , name(std::move(name))
    , phone(std::move(phone))
{
}

User User::fromJson(const Json &json)
{
    return readRecordFields<User>(JsonReader(json, QStringLiteral("User")));
}

Json User::toJson() const
{
    return writeRecordFields(*this);
}

User User::dummy()
{
    User user(QStringLiteral("Anonymous User"), QStringLiteral("09000000000"), QStringLiteral("user"));
    user.email = EditionInfo::instance().generateEmail();
    // Clears the member default "male", which the constructor leaves in place.
    user.gender = std::nullopt;
    return user;
}
