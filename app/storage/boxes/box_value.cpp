/*
 * Gives box keys and value kinds a text form, and turns a date and time into a box value.
 */
#include "box_value.h"

#include "model/json/json_fields.h"

// The key's type is lost: integer 7 and text "7" both give "7".
QString boxKeyText(const BoxKey &key)
{
    if (const qint64 *number = std::get_if<qint64>(&key))
        return QString::number(*number);
    return std::get<QString>(key);
}

BoxValue::BoxValue(const QDateTime &value)
{
    // Otherwise _data keeps its first alternative, so kind() gives Null.
    if (value.isValid())
        _data = value;
}

QString BoxValue::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Null:
        return QStringLiteral("nothing");
    case Kind::Flag:
        return QStringLiteral("flag");
    case Kind::Integer:
        return QStringLiteral("integer");
    case Kind::Real:
        return QStringLiteral("real number");
    case Kind::Text:
        return QStringLiteral("text");
    case Kind::DateTime:
        return QStringLiteral("date and time");
    case Kind::List:
        return QStringLiteral("list");
    case Kind::Map:
        return QStringLiteral("map");
    case Kind::Record:
        return QStringLiteral("record");
    }
    // Reached only by a number outside the enum, as each kind returns above.
    return QStringLiteral("unknown");
}
