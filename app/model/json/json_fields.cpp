#include "json_fields.h"

#include "model/json/json_fields.h"

#include <charconv>
#include <limits>

namespace jsonfields {

QString kindName(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return QStringLiteral("null");
    case Json::value_t::object:
        return QStringLiteral("object");
    case Json::value_t::array:
        return QStringLiteral("list");
    case Json::value_t::string:
        return QStringLiteral("text");
    case Json::value_t::boolean:
        return QStringLiteral("flag");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return QStringLiteral("integer");
    case Json::value_t::number_float:
        return QStringLiteral("real number");
    default:
        return QStringLiteral("unknown value");
    }
}

namespace {

// 2^63 as a double: the first value past the signed 64-bit range.
constexpr double kTwoTo63 = 9223372036854775808.0;

qint64 fromUnsigned(const Json &value, const QString &key)
{
    const auto number = value.get<Json::number_unsigned_t>();
    if (number > static_cast<Json::number_unsigned_t>(std::numeric_limits<qint64>::max()))
        throw JsonTypeError(key, QStringLiteral("integer"), QStringLiteral("integer out of range"));
    return static_cast<qint64>(number);
}

} // namespace

qint64 toInteger(const Json &value, const QString &key)
{
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number))
            throw JsonTypeError(key, QStringLiteral("integer"), QStringLiteral("non-finite number"));
        const double whole = std::trunc(number);
        if (whole < -kTwoTo63 || whole >= kTwoTo63)
            throw JsonTypeError(key, QStringLiteral("integer"), QStringLiteral("number out of range"));
        return static_cast<qint64>(whole);
    }
    return toStrictInteger(value, key);
}

qint64 toStrictInteger(const Json &value, const QString &key)
{
    if (value.is_number_unsigned())
        return fromUnsigned(value, key);
    if (value.is_number_integer())
        return value.get<Json::number_integer_t>();
    throw JsonTypeError(key, QStringLiteral("integer"), kindName(value));
}

double toReal(const Json &value, const QString &key)
{
    if (!value.is_number())
        throw JsonTypeError(key, QStringLiteral("number"), kindName(value));
    const double number = value.get<double>();
    if (!std::isfinite(number))
        throw JsonTypeError(key, QStringLiteral("number"), QStringLiteral("non-finite number"));
    return number;
}

bool toFlag(const Json &value, const QString &key)
{
    if (!value.is_boolean())
        throw JsonTypeError(key, QStringLiteral("flag"), kindName(value));
    return value.get<bool>();
}

QString toText(const Json &value, const QString &key)
{
    if (!value.is_string())
        throw JsonTypeError(key, QStringLiteral("text"), kindName(value));
    return QString::fromStdString(value.get_ref<const Json::string_t &>());
}

void requireObject(const Json &value, const QString &key)
{
    if (!value.is_object())
        throw JsonTypeError(key, QStringLiteral("object"), kindName(value));
}

void requireList(const Json &value, const QString &key)
{
    if (!value.is_array())
        throw JsonTypeError(key, QStringLiteral("list"), kindName(value));
}

qint64 toIdKey(const std::string &text, const QString &key)
{
    const char *begin = text.data();
    const char *end = begin + text.size();
    const char *digits = (begin != end && *begin == '-') ? begin + 1 : begin;
    bool allDigits = digits != end;
    for (const char *c = digits; c != end; ++c)
        allDigits = allDigits && *c >= '0' && *c <= '9';
    qint64 id = 0;
    if (allDigits) {
        const auto [last, error] = std::from_chars(begin, end, id);
        if (error == std::errc() && last == end)
            return id;
    }
    throw JsonTypeError(key, QStringLiteral("decimal id key"),
                        QStringLiteral("text \"%1\"").arg(QString::fromStdString(text)));
}

} // namespace jsonfields

JsonReader::JsonReader(const Json &value, const QString &what)
    : _object(value)
{
    jsonfields::requireObject(value, what);
}

const Json *JsonReader::find(const char *key) const
{
    const auto it = _object.find(key);
    if (it == _object.end() || it->is_null())
        return nullptr;
    return &*it;
}

QString JsonReader::missingKind(const char *key) const
{
    return _object.contains(key) ? QStringLiteral("null") : QStringLiteral("nothing (missing)");
}

qint64 JsonReader::requiredStrictInt(const char *key) const
{
    const Json *value = find(key);
    if (!value)
        throw JsonTypeError(QString::fromLatin1(key), QStringLiteral("integer"), missingKind(key));
    return jsonfields::toStrictInteger(*value, QString::fromLatin1(key));
}

std::optional<qint64> JsonReader::optionalStrictInt(const char *key) const
{
    const Json *value = find(key);
    if (!value)
        return std::nullopt;
    return jsonfields::toStrictInteger(*value, QString::fromLatin1(key));
}

namespace {

// The deepest nesting of arrays and objects that parseJson takes. Every record the program reads
// nests fewer than 16 levels; deeper text is refused before anything is built, so that no value
// the program holds takes the library's recursive copy, comparison or writing past a few frames.
constexpr int kJsonDepthLimit = 64;

// The most values parseJson takes in one text. A value costs the library 60 to 100 bytes however
// short its text ("[]," makes one): 4 MiB of lists took 150 MB to build. The largest text the
// program reads holds 23 226 values (the pending copy of an exam of 1 440 questions); the content
// files, word lists and server answers hold at most 4 120. Text at this limit takes 33 to 50 MB.
constexpr qint64 kJsonValueLimit = 512 * 1024;

// What a text past the limits is refused for, found over its bytes before anything is built.
enum class JsonTextExcess {
    None,
    Depth,
    Values,
};

// Whether JSON text nests arrays and objects deeper than depthLimit or holds more than valueLimit
// values, counted over the bytes before anything is built: brackets and commas inside strings do
// not count. Values count one for the whole text, one at each opening bracket (the first value
// inside) and one at each comma (the next one): exact, except that an empty array or object
// counts one more. Exact for every text the parser takes; other text fails in the parser.
JsonTextExcess jsonTextExcess(const QByteArray &text, int depthLimit, qint64 valueLimit)
{
    int depth = 0;
    qint64 values = 1;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > depthLimit)
                return JsonTextExcess::Depth;
            if (++values > valueLimit)
                return JsonTextExcess::Values;
            break;
        case ',':
            if (++values > valueLimit)
                return JsonTextExcess::Values;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return JsonTextExcess::None;
}

} // namespace

qint64 jsonValueLimit()
{
    return kJsonValueLimit;
}

qint64 jsonValueCount(const Json &value, qint64 stopAbove)
{
    qint64 count = 0;
    std::vector<const Json *> pending { &value };
    while (!pending.empty()) {
        const Json *next = pending.back();
        pending.pop_back();
        if (++count > stopAbove)
            break;
        if (next->is_structured())
            for (const Json &held : *next)
                pending.push_back(&held);
    }
    return count;
}

void checkJsonTextLimits(const QByteArray &text)
{
    switch (jsonTextExcess(text, kJsonDepthLimit, kJsonValueLimit)) {
    case JsonTextExcess::Depth:
        throw JsonFormatError(QStringLiteral("JSON text nested deeper than %1 levels").arg(kJsonDepthLimit));
    case JsonTextExcess::Values:
        throw JsonTooLargeError(QStringLiteral("JSON text holding more than %1 values").arg(kJsonValueLimit));
    case JsonTextExcess::None:
        break;
    }
}

Json parseJson(const QByteArray &text)
{
    // Refused before the library builds the value: copying, comparing and writing a value recurse
    // once per level, and every value costs about a hundred bytes however short its text.
    checkJsonTextLimits(text);
    try {
        return Json::parse(text.constBegin(), text.constEnd());
    } catch (const Json::exception &error) {
        // Every failure of the library (a number out of range as well as bad syntax).
        throw JsonFormatError(QStringLiteral("Malformed JSON text: %1").arg(QString::fromUtf8(error.what())));
    }
}

Json parseJson(const QString &text)
{
    return parseJson(text.toUtf8());
}

QByteArray jsonText(const Json &value)
{
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}
