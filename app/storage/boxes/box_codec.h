#pragma once

// The typed value encoding of the boxes and the framing of records.
//
// A value is one tag byte and its payload (integers little-endian):
//   0 nothing | 1 false | 2 true | 3 integer (8 bytes) | 4 real (IEEE 754, 8 bytes)
//   5 text (4-byte length, UTF-8) | 6 date and time (8-byte milliseconds since the epoch)
//   7 list (4-byte count, values) | 8 map (4-byte count, key value pairs; keys are integer or
//   text values) | 9 record (1-byte type id, then the body its adapter writes).
// A record body is one byte with the number of fields, then per field one byte with its number
// and the field's value. Readers skip field numbers they do not know.
//
// An adapter for a record type (a record with a field table uses FieldTableAdapter of
// record_adapters.h, which writes and reads the body from the table):
//     template <> struct BoxTypeId<Center> { static constexpr quint8 value = 4; };
//     class CenterAdapter final : public BoxRecordAdapter<Center> {
//         void writeRecord(BoxWriter &w, const Center &c) const override
//         { w.fields({ { 0, c.id }, { 1, c.name } }); }
//         Center readRecord(BoxReader &r) const override
//         { const RecordFields f = r.fields("Center"); Center c; c.id = f.required<qint64>(0); ... }
//     };

#include "box_value.h"

#include <QByteArray>

#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

class BoxObject;
class BoxReader;
class BoxWriter;

// Reads and writes the body of one record type.
class BoxAdapter
{
public:
    virtual ~BoxAdapter() = default;
    virtual quint8 typeId() const = 0;
    virtual void write(BoxWriter &writer, const void *object) const = 0;
    virtual std::shared_ptr<void> read(BoxReader &reader) const = 0;
    // The record as a box object, when its type is one (it can then save itself in place).
    virtual const BoxObject *asBoxObject(const void *) const { return nullptr; }
};

template <typename T>
class BoxRecordAdapter : public BoxAdapter
{
public:
    quint8 typeId() const override { return BoxTypeId<T>::value; }
    void write(BoxWriter &writer, const void *object) const override
    {
        writeRecord(writer, *static_cast<const T *>(object));
    }
    std::shared_ptr<void> read(BoxReader &reader) const override { return std::make_shared<T>(readRecord(reader)); }
    const BoxObject *asBoxObject(const void *object) const override
    {
        if constexpr (std::is_base_of_v<BoxObject, T>)
            return static_cast<const T *>(object);
        else
            return nullptr;
    }

protected:
    virtual void writeRecord(BoxWriter &writer, const T &record) const = 0;
    virtual T readRecord(BoxReader &reader) const = 0;
};

// The record types known to a box store, by type id.
class BoxTypeRegistry
{
public:
    void add(std::unique_ptr<BoxAdapter> adapter);
    bool contains(quint8 typeId) const { return _adapters[typeId] != nullptr; }
    const BoxAdapter *find(quint8 typeId) const { return _adapters[typeId].get(); }

private:
    std::array<std::unique_ptr<BoxAdapter>, 256> _adapters;
};

class BoxWriter
{
public:
    explicit BoxWriter(const BoxTypeRegistry &types)
        : _types(types)
    {
    }

    void byte(quint8 value) { _bytes.append(static_cast<char>(value)); }
    // Fails with BoxFormatError for a record whose type is not registered.
    void value(const BoxValue &value);
    // A record body: the field count, then number and value of each field in the given order.
    void fields(std::initializer_list<std::pair<quint8, BoxValue>> fields);
    void fields(const std::vector<std::pair<quint8, BoxValue>> &fields);

    const QByteArray &bytes() const { return _bytes; }

private:
    void integer(qint64 value);
    void count(std::size_t value);

    const BoxTypeRegistry &_types;
    QByteArray _bytes;
};

// The fields of one record as read, by field number.
class RecordFields
{
public:
    RecordFields(QString recordName, std::map<quint8, BoxValue> fields)
        : _name(std::move(recordName))
        , _fields(std::move(fields))
    {
    }

    // Present and not nothing.
    bool has(quint8 number) const;

    // T: bool, qint64, double, QString, QDateTime. Missing, nothing or another kind fails.
    template <typename T>
    T required(quint8 number) const
    {
        const BoxValue *value = find(number);
        if (!value || value->isNull())
            fail(number, kindOf<T>(), value ? BoxValue::Kind::Null : std::optional<BoxValue::Kind>());
        return take<T>(number, *value);
    }

    // Missing or nothing gives nullopt; another kind fails.
    template <typename T>
    std::optional<T> optional(quint8 number) const
    {
        const BoxValue *value = find(number);
        if (!value || value->isNull())
            return std::nullopt;
        return take<T>(number, *value);
    }

    // A record value of type T (a copy of it).
    template <typename T>
    T requiredRecord(quint8 number) const
    {
        const BoxValue *value = find(number);
        const auto record = value ? value->record<T>() : nullptr;
        if (!record)
            fail(number, QStringLiteral("record of type %1").arg(BoxTypeId<T>::value),
                 value ? value->kind() : std::optional<BoxValue::Kind>());
        return *record;
    }

    // A list whose elements are all records of type T (copies of them).
    template <typename T>
    std::vector<T> requiredRecordList(quint8 number) const
    {
        const BoxValue *value = find(number);
        if (!value || !value->as<BoxValue::List>())
            fail(number, QStringLiteral("list"), value ? value->kind() : std::optional<BoxValue::Kind>());
        return recordList<T>(number, *value->as<BoxValue::List>());
    }

    // Missing or nothing gives an empty list.
    template <typename T>
    std::vector<T> recordListOrEmpty(quint8 number) const
    {
        const BoxValue *value = find(number);
        if (!value || value->isNull())
            return {};
        if (!value->as<BoxValue::List>())
            fail(number, QStringLiteral("list"), value->kind());
        return recordList<T>(number, *value->as<BoxValue::List>());
    }

private:
    const BoxValue *find(quint8 number) const;
    [[noreturn]] void fail(quint8 number, const QString &expected, std::optional<BoxValue::Kind> found) const;
    [[noreturn]] void fail(quint8 number, BoxValue::Kind expected, std::optional<BoxValue::Kind> found) const
    {
        fail(number, BoxValue::kindName(expected), found);
    }

    template <typename T>
    static BoxValue::Kind kindOf()
    {
        if constexpr (std::is_same_v<T, bool>)
            return BoxValue::Kind::Flag;
        else if constexpr (std::is_same_v<T, qint64>)
            return BoxValue::Kind::Integer;
        else if constexpr (std::is_same_v<T, double>)
            return BoxValue::Kind::Real;
        else if constexpr (std::is_same_v<T, QString>)
            return BoxValue::Kind::Text;
        else
            return BoxValue::Kind::DateTime;
    }

    template <typename T>
    T take(quint8 number, const BoxValue &value) const
    {
        const T *held = value.as<T>();
        if (!held)
            fail(number, kindOf<T>(), value.kind());
        return *held;
    }

    template <typename T>
    std::vector<T> recordList(quint8 number, const BoxValue::List &list) const
    {
        std::vector<T> records;
        records.reserve(list.size());
        for (const BoxValue &element : list) {
            const auto record = element.record<T>();
            if (!record)
                fail(number, QStringLiteral("list of records of type %1").arg(BoxTypeId<T>::value), element.kind());
            records.push_back(*record);
        }
        return records;
    }

    QString _name;
    std::map<quint8, BoxValue> _fields;
};

class BoxReader
{
public:
    BoxReader(const BoxTypeRegistry &types, const QByteArray &bytes)
        : _types(types)
        , _bytes(bytes)
    {
    }

    quint8 byte();
    BoxValue value();
    // A record body: the count byte and that many number/value pairs.
    RecordFields fields(const QString &recordName);
    bool atEnd() const { return _position >= _bytes.size(); }

    // Decodes one whole stored value; trailing bytes fail.
    static BoxValue decode(const BoxTypeRegistry &types, const QByteArray &bytes);

private:
    qint64 integer();
    quint32 count();
    void need(qsizetype size) const;

    const BoxTypeRegistry &_types;
    const QByteArray &_bytes;
    qsizetype _position = 0;
    int _depth = 0;
};

// Encodes one value as stored.
QByteArray encodeBoxValue(const BoxTypeRegistry &types, const BoxValue &value);
