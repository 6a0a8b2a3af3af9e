#pragma once

#include "model/json/json_fields.h"

#include <QString>

#include <optional>
#include <type_traits>
#include <vector>

// The data of an envelope whose kind is "a JSON object": the object itself, copied.
struct JsonObject
{
    Json value = Json::object();

    static JsonObject fromJson(const Json &json)
    {
        jsonfields::requireObject(json, QStringLiteral("data"));
        return JsonObject { json };
    }
};

namespace envelope {

// Decodes one `data` value (or list element) as the kind T. Text takes the value's text form;
// Json takes any value unchanged; records (with fromJson, PaginatedData included), lists of them
// and the plain kinds go through the strict JSON layer, so a value of the wrong shape fails with a
// JsonTypeError.
template <typename T>
T decodeData(const Json &value, const QString &key)
{
    if constexpr (std::is_same_v<T, QString>) {
        if (value.is_string())
            return QString::fromStdString(value.get<std::string>());
        return QString::fromUtf8(jsonText(value));
    } else {
        return jsonfields::readValue<T>(value, key);
    }
}

}

// The envelope every server answer comes in: `success`, `message`, `result`, `time` and the
// `data` of the kind T that the caller expects.
template <typename T>
struct BaseResponse
{
    bool success = false;
    QString message;
    std::optional<QString> result;
    std::optional<QString> time;
    std::optional<T> data;

    // Reads the envelope; a field of the wrong kind, or data of the wrong shape for T, fails with
    // a JsonTypeError (a value that is not an object, too).
    static BaseResponse fromJson(const Json &json)
    {
        const JsonReader reader(json, QStringLiteral("response"));
        BaseResponse response;
        response.success = reader.value<bool>("success", false);
        response.message = reader.value<QString>("message", QString());
        response.result = reader.optional<QString>("result");
        response.time = reader.optional<QString>("time");
        if (const Json *data = reader.find("data"))
            response.data = envelope::decodeData<T>(*data, QStringLiteral("data"));
        return response;
    }

    // Decodes a JSON array element by element as T; an empty array gives an empty list, a null
    // element or a value that is not an array fails.
    static std::vector<T> handleList(const Json &json)
    {
        jsonfields::requireList(json, QStringLiteral("data"));
        std::vector<T> items;
        items.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            const QString key = QStringLiteral("data[%1]").arg(i);
            const Json &element = json[i];
            if (element.is_null())
                throw JsonTypeError(key, QStringLiteral("a value"), QStringLiteral("null"));
            items.push_back(envelope::decodeData<T>(element, key));
        }
        return items;
    }
};
