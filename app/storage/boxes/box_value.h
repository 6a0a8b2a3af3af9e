#pragma once

#include "support/errors.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

// A key of a box: an integer or a text. Integers sort before texts; integers ascending.
using BoxKey = std::variant<qint64, QString>;

QString boxKeyText(const BoxKey &key);

// The type id under which a record type is registered with the box store. Specialised beside
// each record's adapter.
template <typename T>
struct BoxTypeId;

// A stored value that cannot be decoded: a damaged or foreign file, a truncated record, a record
// without one of its required fields, a type id that no adapter serves.
class BoxFormatError : public AppError
{
public:
    using AppError::AppError;
};

// One value of a box in memory: nothing, a flag, an integer, a real number, a text, a date and
// time, a list, a map (keys integers or texts, in insertion order) or a record of a registered
// type. Records are shared objects: the box and its readers hold the same record.
class BoxValue
{
public:
    struct Record
    {
        quint8 typeId = 0;
        std::shared_ptr<void> object;
    };
    using List = std::vector<BoxValue>;
    using Map = std::vector<std::pair<BoxKey, BoxValue>>;
    enum class Kind { Null, Flag, Integer, Real, Text, DateTime, List, Map, Record };

    BoxValue() = default;
    BoxValue(std::nullopt_t) {}
    BoxValue(bool value)
        : _data(value)
    {
    }
    BoxValue(int value)
        : _data(static_cast<qint64>(value))
    {
    }
    BoxValue(qint64 value)
        : _data(value)
    {
    }
    BoxValue(double value)
        : _data(value)
    {
    }
    BoxValue(const QString &value)
        : _data(value)
    {
    }
    BoxValue(const char *value)
        : _data(QString::fromUtf8(value))
    {
    }
    // An invalid date and time is stored as nothing.
    BoxValue(const QDateTime &value);
    BoxValue(List value)
        : _data(std::move(value))
    {
    }
    BoxValue(Map value)
        : _data(std::move(value))
    {
    }
    template <typename T>
    BoxValue(const std::optional<T> &value)
    {
        if (value)
            *this = BoxValue(*value);
    }

    // A record value of a registered record type, shared with the caller.
    template <typename T>
    static BoxValue ofRecord(std::shared_ptr<T> object)
    {
        BoxValue value;
        value._data = Record { BoxTypeId<T>::value, std::static_pointer_cast<void>(std::move(object)) };
        return value;
    }
    static BoxValue ofRecord(Record record)
    {
        BoxValue value;
        value._data = std::move(record);
        return value;
    }
    // A record value holding a copy of the given record.
    template <typename T>
    static BoxValue copyOfRecord(const T &object)
    {
        return ofRecord(std::make_shared<T>(object));
    }

    Kind kind() const { return static_cast<Kind>(_data.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    static QString kindName(Kind kind);

    // The value when it is of kind T (bool, qint64, double, QString, QDateTime, List, Map,
    // Record), else nullptr. Only on a value that outlives the pointer: a temporary's would
    // dangle at the end of the statement.
    template <typename T>
    const T *as() const &
    {
        return std::get_if<T>(&_data);
    }
    template <typename T>
    T *as() &
    {
        return std::get_if<T>(&_data);
    }
    template <typename T>
    const T *as() const && = delete;
    template <typename T>
    T *as() && = delete;

    // The record when this is a record of type T, else nullptr.
    template <typename T>
    std::shared_ptr<T> record() const
    {
        const Record *held = as<Record>();
        if (!held || held->typeId != BoxTypeId<T>::value)
            return nullptr;
        return std::static_pointer_cast<T>(held->object);
    }

private:
    std::variant<std::monostate, bool, qint64, double, QString, QDateTime, List, Map, Record> _data;
};
