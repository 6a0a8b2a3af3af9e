#pragma once

// The strict JSON layer every record reads and writes through.
//
// Reading (JsonReader over one JSON object):
//     JsonReader r(json);                                    // not an object -> JsonTypeError
//     c.id = r.required<qint64>("id");                       // number; a real is truncated toward 0
//     c.course_title = r.optional<QString>("course_title");  // absent or null -> std::nullopt
//     c.topics_count = r.value<qint64>("topics_count", 0);   // absent or null -> the default
//     c.topics = r.optional<std::vector<Topic>>("topics");   // each element through Topic::fromJson
//     e.total = r.requiredStrictInt("total");                // JSON integer only, 12.0 fails
//     q.time_taken = r.optional<std::chrono::microseconds>("time_taken");   // unit in the type
//     m = r.required<IdMap<QuestionActivity>>("questionActivities");      // "12": {...} keys
// Supported T: qint64, double, bool, QString, Json (any value, left as it comes),
// std::chrono::duration with a 64-bit integer count (std::chrono::microseconds, seconds, ...), any record with
// `static T fromJson(const Json &)`, std::vector<T>, IdMap<T>, std::shared_ptr<T> (of a record).
// Kinds are strict: a number given as text, a text given as a number, 1 for a flag all fail with a
// JsonTypeError naming the key ("course_sessions[2]" for a list element). Unknown keys are ignored.
// Integers must fit a signed 64-bit integer; NaN, infinities and reals beyond that range fail.
//
// Writing (JsonWriter, keys in the order of the put calls):
//     return JsonWriter().put("created_at", created_at).put("id", id).put("topics", topics).take();
// std::nullopt and empty shared_ptr are written as null; records through their toJson(); IdMap
// keys as decimal text; durations as their count.
//
// Text: parseJson(bytes) (JsonFormatError on malformed, too deep or too large text), jsonText(json)
// (compact UTF-8).

#include "model/json/json_types.h"
#include "support/errors.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jsonfields {

template <typename T>
struct IsVector : std::false_type
{
};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type
{
};
template <typename T>
struct IsIdMap : std::false_type
{
};
template <typename T>
struct IsIdMap<IdMap<T>> : std::true_type
{
};
template <typename T>
struct IsOptional : std::false_type
{
};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type
{
};
template <typename T>
struct IsSharedPtr : std::false_type
{
};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type
{
};
template <typename T>
struct IsDuration : std::false_type
{
};
template <typename R, typename P>
struct IsDuration<std::chrono::duration<R, P>> : std::bool_constant<std::is_integral_v<R> && sizeof(R) == 8>
{
};

// The kind of a JSON value as the error messages name it.
QString kindName(const Json &value);

qint64 toInteger(const Json &value, const QString &key);       // reals truncated toward zero
qint64 toStrictInteger(const Json &value, const QString &key); // JSON integers only
double toReal(const Json &value, const QString &key);
bool toFlag(const Json &value, const QString &key);
QString toText(const Json &value, const QString &key);
void requireObject(const Json &value, const QString &key);
void requireList(const Json &value, const QString &key);
// A decimal id key: optional '-' then digits, fitting a signed 64-bit integer.
qint64 toIdKey(const std::string &text, const QString &key);

template <typename T>
T readValue(const Json &value, const QString &key)
{
    if constexpr (std::is_same_v<T, bool>) {
        return toFlag(value, key);
    } else if constexpr (std::is_same_v<T, qint64>) {
        return toInteger(value, key);
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(!std::is_integral_v<T>, "records hold integers as qint64");
    } else if constexpr (std::is_same_v<T, double>) {
        return toReal(value, key);
    } else if constexpr (std::is_same_v<T, QString>) {
        return toText(value, key);
    } else if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (IsDuration<T>::value) {
        return T(toInteger(value, key));
    } else if constexpr (IsVector<T>::value) {
        using Item = typename T::value_type;
        requireList(value, key);
        T items;
        items.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            const QString itemKey = key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
            const Json &element = value[i];
            if (element.is_null())
                throw JsonTypeError(itemKey, QStringLiteral("a value"), kindName(element));
            items.push_back(readValue<Item>(element, itemKey));
        }
        return items;
    } else if constexpr (IsIdMap<T>::value) {
        using Item = typename T::mapped_type;
        requireObject(value, key);
        T map;
        for (auto it = value.begin(); it != value.end(); ++it) {
            const QString itemKey = key + QLatin1Char('.') + QString::fromStdString(it.key());
            const qint64 id = toIdKey(it.key(), itemKey);
            if (it.value().is_null())
                throw JsonTypeError(itemKey, QStringLiteral("a value"), kindName(it.value()));
            map.insert(id, readValue<Item>(it.value(), itemKey));
        }
        return map;
    } else if constexpr (IsSharedPtr<T>::value) {
        using Item = typename T::element_type;
        return std::make_shared<Item>(readValue<Item>(value, key));
    } else {
        requireObject(value, key);
        return T::fromJson(value);
    }
}

template <typename T>
Json writeValue(const T &value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_integral_v<T>) {
        return Json(static_cast<qint64>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        // JSON has no NaN or infinity; such a value is written as null.
        return std::isfinite(value) ? Json(static_cast<double>(value)) : Json(nullptr);
    } else if constexpr (std::is_same_v<T, QString>) {
        return Json(value.toStdString());
    } else if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (IsDuration<T>::value) {
        return Json(static_cast<qint64>(value.count()));
    } else if constexpr (IsOptional<T>::value) {
        return value ? writeValue(*value) : Json(nullptr);
    } else if constexpr (IsSharedPtr<T>::value) {
        return value ? writeValue(*value) : Json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Json list = Json::array();
        for (const auto &item : value)
            list.push_back(writeValue(item));
        return list;
    } else if constexpr (IsIdMap<T>::value) {
        Json object = Json::object();
        for (const auto &[id, item] : value)
            object[std::to_string(id)] = writeValue(item);
        return object;
    } else {
        return value.toJson();
    }
}

} // namespace jsonfields

// Reads the keys of one JSON object by the strict rules above.
class JsonReader
{
public:
    // Fails with a JsonTypeError naming `what` when value is not a JSON object.
    explicit JsonReader(const Json &value, const QString &what = QStringLiteral("record"));
    // The reader refers to the object: it must outlive the reader.
    explicit JsonReader(Json &&value, const QString &what = QString()) = delete;

    // Present and not null.
    bool has(const char *key) const { return find(key) != nullptr; }
    // The value of key, or nullptr when absent or null.
    const Json *find(const char *key) const;

    template <typename T>
    T required(const char *key) const
    {
        const Json *value = find(key);
        if (!value)
            throw JsonTypeError(QString::fromLatin1(key), expectedKind<T>(), missingKind(key));
        return jsonfields::readValue<T>(*value, QString::fromLatin1(key));
    }

    template <typename T>
    std::optional<T> optional(const char *key) const
    {
        const Json *value = find(key);
        if (!value)
            return std::nullopt;
        return jsonfields::readValue<T>(*value, QString::fromLatin1(key));
    }

    template <typename T>
    T value(const char *key, T fallback) const
    {
        const Json *value = find(key);
        if (!value)
            return fallback;
        return jsonfields::readValue<T>(*value, QString::fromLatin1(key));
    }

    // Integers that must be JSON integers (a real number fails).
    qint64 requiredStrictInt(const char *key) const;
    std::optional<qint64> optionalStrictInt(const char *key) const;

private:
    template <typename T>
    static QString expectedKind()
    {
        using namespace jsonfields;
        if constexpr (std::is_same_v<T, bool>)
            return QStringLiteral("flag");
        else if constexpr (std::is_same_v<T, qint64> || IsDuration<T>::value)
            return QStringLiteral("integer");
        else if constexpr (std::is_same_v<T, double>)
            return QStringLiteral("number");
        else if constexpr (std::is_same_v<T, QString>)
            return QStringLiteral("text");
        else if constexpr (IsVector<T>::value)
            return QStringLiteral("list");
        else if constexpr (std::is_same_v<T, Json>)
            return QStringLiteral("a value");
        else
            return QStringLiteral("object");
    }
    QString missingKind(const char *key) const;

    const Json &_object;
};

// Builds one JSON object, keys in the order written.
class JsonWriter
{
public:
    template <typename T>
    JsonWriter &put(const char *key, const T &value)
    {
        _object[key] = jsonfields::writeValue(value);
        return *this;
    }

    Json take() { return std::move(_object); }

private:
    Json _object = Json::object();
};

// JSON text holding more values than any the program reads (see parseJson).
class JsonTooLargeError : public JsonFormatError
{
public:
    using JsonFormatError::JsonFormatError;
};

// Parses JSON text; malformed text fails with a JsonFormatError, and so does text nested deeper
// than 64 levels or (a JsonTooLargeError) holding more than jsonValueLimit() values, before
// anything is built.
Json parseJson(const QByteArray &text);
Json parseJson(const QString &text);
// Refuses text as parseJson does for its nesting and its number of values, over its bytes alone:
// text that this lets through is not refused for its size by any reader of the program.
void checkJsonTextLimits(const QByteArray &text);
// The most values parseJson takes in one text (every array, object, text, number, flag and null).
qint64 jsonValueLimit();
// The values of a JSON value, itself and all it holds at every level, counted without recursion;
// the count stops at the first value past stopAbove.
qint64 jsonValueCount(const Json &value, qint64 stopAbove);
// Compact UTF-8 JSON text.
QByteArray jsonText(const Json &value);
