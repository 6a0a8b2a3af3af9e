#pragma once

// The JSON codec of a record's field table (model/record_fields.h).
//     Center Center::fromJson(const Json &json)
//     { return readRecordFields<Center>(JsonReader(json, QStringLiteral("Center"))); }
//     Json Center::toJson() const { return writeRecordFields(*this); }
// The reader may be any type with JsonReader's calls (required, optional, value), such as the
// RowReader of a stored row.

#include "model/json/json_fields.h"
#include "model/record_fields.h"

#include <optional>
#include <type_traits>

namespace recordfield {

template <typename T>
struct OptionalInner
{
    using type = T;
};
template <typename T>
struct OptionalInner<std::optional<T>>
{
    using type = T;
};

template <typename Reader>
class JsonFieldReader
{
public:
    explicit JsonFieldReader(const Reader &reader)
        : _r(reader)
    {
    }

    template <typename T, typename Rule>
    void field(NoKey, int, T &, const Rule &) const
    {
    }

    template <typename T>
    void field(const char *key, int, T &member, Required) const
    {
        if constexpr (JsonText<T>::isText)
            member = JsonText<T>::read(_r.template required<QString>(key));
        else
            member = _r.template required<T>(key);
    }

    template <typename T>
    void field(const char *key, int, std::optional<T> &member, Optional) const
    {
        if constexpr (JsonText<T>::isText) {
            const std::optional<QString> text = _r.template optional<QString>(key);
            member = text ? std::optional<T>(JsonText<T>::read(*text)) : std::nullopt;
        } else {
            member = _r.template optional<T>(key);
        }
    }

    template <typename T, typename V>
    void field(const char *key, int, T &member, const Default<V> &rule) const
    {
        using Value = typename OptionalInner<T>::type;
        if constexpr (JsonText<Value>::isText) {
            const std::optional<QString> text = _r.template optional<QString>(key);
            member = text ? JsonText<Value>::read(*text) : Value(rule.value);
        } else {
            member = _r.template value<Value>(key, Value(rule.value));
        }
    }

private:
    const Reader &_r;
};

class JsonFieldWriter
{
public:
    template <typename T, typename Rule>
    void field(NoKey, int, const T &, const Rule &)
    {
    }

    template <typename T, typename Rule>
    void field(const char *key, int, const T &member, const Rule &)
    {
        if constexpr (JsonText<T>::isText)
            _w.put(key, JsonText<T>::write(member));
        else
            _w.put(key, member);
    }

    Json take() { return _w.take(); }

private:
    JsonWriter _w;
};

} // namespace recordfield

// The record's fields through the reader, by its field table.
template <typename Record, typename Reader>
Record readRecordFields(const Reader &reader)
{
    Record record = recordfield::blankRecord<Record>();
    const recordfield::JsonFieldReader<Reader> table(reader);
    Record::fields(table, record);
    return record;
}

// The record's JSON object, keys in the order of its field table.
template <typename Record>
Json writeRecordFields(const Record &record)
{
    recordfield::JsonFieldWriter table;
    Record::fields(table, record);
    return table.take();
}
