/*
 * Turns a BoxValue into bytes and back. Each value starts with a tag byte; numbers follow in
 * little-endian order, texts and containers start with a count, and elements are encoded by the
 * same method recursively. For records, writer and reader look up the adapter by type id in the
 * registry and hand themselves to it, so that it continues at the current position. The reader
 * checks the remaining length before it takes bytes and throws BoxFormatError on data it cannot
 * decode.
 */
#include "box_codec.h"

#include "model/json/json_fields.h"

#include <QtEndian>

#include <cstring>

namespace {

// These numbers are stored in the files. Changing or reusing one would make existing data
// unreadable or read as another kind; a new kind needs a new number and a case in both value()
// methods.
enum Tag : quint8 {
    TagNull = 0,
    TagFalse = 1,
    TagTrue = 2,
    TagInteger = 3,
    TagReal = 4,
    TagText = 5,
    TagDateTime = 6,
    TagList = 7,
    TagMap = 8,
    TagRecord = 9,
};

// Nesting deeper than this is not something our records write; a damaged file must not exhaust
// the stack.
constexpr int MaxDepth = 64;

}

void BoxTypeRegistry::add(std::unique_ptr<BoxAdapter> adapter)
{
    // Read before the move, which leaves adapter empty. A second adapter with the same id replaces
    // the first.
    const quint8 id = adapter->typeId();
    _adapters[id] = std::move(adapter);
}

void BoxWriter::integer(qint64 value)
{
    // The byte order is fixed whatever the machine: 258 becomes 02 01 and six zero bytes.
    char buffer[8];
    qToLittleEndian(value, buffer);
    _bytes.append(buffer, 8);
}

void BoxWriter::count(std::size_t value)
{
    char buffer[4];
    qToLittleEndian(static_cast<quint32>(value), buffer);
    _bytes.append(buffer, 4);
}

void BoxWriter::value(const BoxValue &value)
{
    switch (value.kind()) {
    case BoxValue::Kind::Null:
        byte(TagNull);
        return;
    case BoxValue::Kind::Flag:
        byte(*value.as<bool>() ? TagTrue : TagFalse);
        return;
    case BoxValue::Kind::Integer:
        byte(TagInteger);
        integer(*value.as<qint64>());
        return;
    case BoxValue::Kind::Real: {
        byte(TagReal);
        qint64 bits;
        const double real = *value.as<double>();
        // Copies the bit pattern, so the double comes back exactly, with no rounding through text.
        std::memcpy(&bits, &real, sizeof bits);
        integer(bits);
        return;
    }
    case BoxValue::Kind::Text: {
        byte(TagText);
        // The count is in UTF-8 bytes, not characters, because the reader skips by it: "é" is
        // stored with count 2.
        const QByteArray utf8 = value.as<QString>()->toUtf8();
        count(static_cast<std::size_t>(utf8.size()));
        _bytes.append(utf8);
        return;
    }
    case BoxValue::Kind::DateTime:
        byte(TagDateTime);
        // Keeps the instant to the millisecond but not the time zone; the reader builds a local
        // time from it.
        integer(value.as<QDateTime>()->toMSecsSinceEpoch());
        return;
    case BoxValue::Kind::List: {
        const auto &list = *value.as<BoxValue::List>();
        byte(TagList);
        count(list.size());
        for (const BoxValue &element : list)
            this->value(element);
        return;
    }
    case BoxValue::Kind::Map: {
        const auto &map = *value.as<BoxValue::Map>();
        byte(TagMap);
        count(map.size());
        for (const auto &[key, element] : map) {
            // Keys are written as tagged values, which is how the reader tells the integer 5 from
            // the text "5".
            if (const qint64 *number = std::get_if<qint64>(&key))
                this->value(BoxValue(*number));
            else
                this->value(BoxValue(std::get<QString>(key)));
            this->value(element);
        }
        return;
    }
    case BoxValue::Kind::Record: {
        const auto &record = *value.as<BoxValue::Record>();
        const BoxAdapter *adapter = _types.find(record.typeId);
        if (!adapter)
            throw BoxFormatError(QStringLiteral("No record type is registered under type id %1.").arg(record.typeId));
        byte(TagRecord);
        byte(record.typeId);
        adapter->write(*this, record.object.get());
        return;
    }
    }
}

namespace {

template <typename Fields>
void writeFields(BoxWriter &writer, const Fields &fields)
{
    // The count takes one byte, so a record has to stay within 255 fields. A single field 1
    // holding true gives 01 01 02: count, field number, tag.
    writer.byte(static_cast<quint8>(fields.size()));
    for (const auto &[number, fieldValue] : fields) {
        writer.byte(number);
        writer.value(fieldValue);
    }
}

}

void BoxWriter::fields(std::initializer_list<std::pair<quint8, BoxValue>> fields)
{
    writeFields(*this, fields);
}

void BoxWriter::fields(const std::vector<std::pair<quint8, BoxValue>> &fields)
{
    writeFields(*this, fields);
}

QByteArray encodeBoxValue(const BoxTypeRegistry &types, const BoxValue &value)
{
    BoxWriter writer(types);
    writer.value(value);
    return writer.bytes();
}

bool RecordFields::has(quint8 number) const
{
    // A field stored as null counts as missing here, while find() still returns it.
    const BoxValue *value = find(number);
    return value && !value->isNull();
}

const BoxValue *RecordFields::find(quint8 number) const
{
    const auto it = _fields.find(number);
    return it == _fields.end() ? nullptr : &it->second;
}

void RecordFields::fail(quint8 number, const QString &expected, std::optional<BoxValue::Kind> found) const
{
    throw BoxFormatError(QStringLiteral("%1 record, field %2: expected %3, found %4")
                             .arg(_name)
                             .arg(number)
                             .arg(expected, found ? BoxValue::kindName(*found) : QStringLiteral("no field")));
}

void BoxReader::need(qsizetype size) const
{
    // Subtracting avoids an overflow that adding size to the position could cause. With 10 bytes
    // at position 8, need(4) compares 2 with 4 and throws.
    if (size < 0 || _bytes.size() - _position < size)
        throw BoxFormatError(QStringLiteral("The stored data ends before its value is complete."));
}

quint8 BoxReader::byte()
{
    need(1);
    return static_cast<quint8>(_bytes[_position++]);
}

qint64 BoxReader::integer()
{
    need(8);
    const qint64 value = qFromLittleEndian<qint64>(_bytes.constData() + _position);
    _position += 8;
    return value;
}

quint32 BoxReader::count()
{
    need(4);
    const quint32 value = qFromLittleEndian<quint32>(_bytes.constData() + _position);
    _position += 4;
    return value;
}

BoxValue BoxReader::value()
{
    const quint8 tag = byte();
    switch (tag) {
    case TagNull:
        return BoxValue();
    case TagFalse:
        return BoxValue(false);
    case TagTrue:
        return BoxValue(true);
    case TagInteger:
        return BoxValue(integer());
    case TagReal: {
        const qint64 bits = integer();
        double real;
        std::memcpy(&real, &bits, sizeof real);
        return BoxValue(real);
    }
    case TagText: {
        const quint32 size = count();
        need(static_cast<qsizetype>(size));
        const QString text = QString::fromUtf8(_bytes.constData() + _position, static_cast<qsizetype>(size));
        _position += size;
        return BoxValue(text);
    }
    case TagDateTime:
        return BoxValue(QDateTime::fromMSecsSinceEpoch(integer()));
    case TagList:
    case TagMap:
    case TagRecord:
        break;
    default:
        throw BoxFormatError(QStringLiteral("Unknown value tag %1 in the stored data.").arg(tag));
    }

    // Only lists, maps and records count; the simple kinds have returned above.
    if (++_depth > MaxDepth)
        throw BoxFormatError(QStringLiteral("The stored data nests values too deeply."));
    BoxValue result;
    if (tag == TagList) {
        const quint32 size = count();
        // Checked before reserve(), so a damaged count fails here instead of asking for a huge
        // allocation.
        need(static_cast<qsizetype>(size)); // every element takes at least one byte
        BoxValue::List list;
        list.reserve(size);
        for (quint32 i = 0; i < size; ++i)
            list.push_back(value());
        result = BoxValue(std::move(list));
    } else if (tag == TagMap) {
        const quint32 size = count();
        // At least one byte for the key and one for its value; the cast comes first so that
        // doubling happens in qsizetype.
        need(static_cast<qsizetype>(size) * 2);
        BoxValue::Map map;
        map.reserve(size);
        for (quint32 i = 0; i < size; ++i) {
            const BoxValue key = value();
            BoxKey boxKey;
            if (const qint64 *number = key.as<qint64>())
                boxKey = *number;
            else if (const QString *text = key.as<QString>())
                boxKey = *text;
            else
                throw BoxFormatError(
                    QStringLiteral("A map key in the stored data is a %1.").arg(BoxValue::kindName(key.kind())));
            map.emplace_back(std::move(boxKey), value());
        }
        result = BoxValue(std::move(map));
    } else {
        const quint8 typeId = byte();
        const BoxAdapter *adapter = _types.find(typeId);
        if (!adapter)
            throw BoxFormatError(QStringLiteral("No record type is registered under type id %1.").arg(typeId));
        result = BoxValue::ofRecord(BoxValue::Record { typeId, adapter->read(*this) });
    }
    // Siblings do not add up: the lists inside one list all sit a single level below it.
    --_depth;
    return result;
}

RecordFields BoxReader::fields(const QString &recordName)
{
    const quint8 size = byte();
    std::map<quint8, BoxValue> fields;
    for (quint8 i = 0; i < size; ++i) {
        const quint8 number = byte();
        // A field number that occurs twice keeps its later value.
        fields[number] = value();
    }
    return RecordFields(recordName, std::move(fields));
}

BoxValue BoxReader::decode(const BoxTypeRegistry &types, const QByteArray &bytes)
{
    BoxReader reader(types, bytes);
    BoxValue result = reader.value();
    // One entry holds exactly one value: the byte 02 decodes to true, but 02 02 is refused.
    if (!reader.atEnd())
        throw BoxFormatError(QStringLiteral("The stored value is followed by unexpected data."));
    return result;
}
