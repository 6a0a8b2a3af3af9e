#pragma once

// The one field table of a stored record, read by both of its codecs: the JSON reader and writer
// (readRecordFields, writeRecordFields in model/json/record_json.h; the reader may be any type
// with JsonReader's calls) and the record's box adapter (FieldTableAdapter in
// storage/boxes/record_adapters.h).
//
// A record lists each field once, in the order its JSON is written, with its JSON key (noKey for
// a field the JSON does not carry), its box field number (noNumber for one the box does not keep)
// and its rule:
//     template <typename Table, typename Self>
//     static void fields(Table &t, Self &c)
//     {
//         t.field("id", 0, c.id, recordfield::required);
//         t.field("name", 1, c.name, recordfield::optional);
//         t.field("can_customize", 9, c.can_customize, recordfield::orDefault(false));
//     }
// The rules:
//   required             missing, null or nothing fails in both codecs.
//   optional             (a std::optional member) missing, null or nothing reads as nullopt; nullopt
//                        is written as null in JSON and as nothing in the box.
//   orDefault(v)         JSON: missing or null reads v (the server may leave the key out). Box:
//                        every record this program stores holds the field, so a missing one fails;
//                        for a std::optional member a stored nothing stays nullopt.
//   orDefaultInBoxToo(v) as orDefault, and a box record without the field (or with nothing) reads
//                        v as well: boxes written before the field existed lack it.
// Box field numbers are fixed for good (files on devices hold them); a record's box body is
// written in ascending field number.

#include <QString>

#include <type_traits>

namespace recordfield {

// The key of a field the JSON does not carry (its type need not be one JSON can hold).
struct NoKey
{
};
inline constexpr NoKey noKey {};
inline constexpr int noNumber = -1;

struct Required
{
};
struct Optional
{
};
template <typename V>
struct Default
{
    V value;
    bool inBox = false;
};

inline constexpr Required required {};
inline constexpr Optional optional {};

template <typename V>
Default<V> orDefault(V value)
{
    return { std::move(value), false };
}

template <typename V>
Default<V> orDefaultInBoxToo(V value)
{
    return { std::move(value), true };
}

// A value written as a text in JSON (an enumeration by its name). Specialised beside the type:
//     template <> struct JsonText<DownloadStatus> {
//         static QString write(DownloadStatus); static DownloadStatus read(const QString &); };
template <typename T>
struct JsonText
{
    static constexpr bool isText = false;
};

// The record a reader fills in: T(), or T::forReading() for a record without a default
// constructor.
template <typename T>
T blankRecord()
{
    if constexpr (std::is_default_constructible_v<T>)
        return T();
    else
        return T::forReading();
}

} // namespace recordfield
