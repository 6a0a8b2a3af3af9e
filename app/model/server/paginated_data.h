#pragma once

#include "model/json/json_fields.h"

#include <QString>

#include <type_traits>
#include <vector>

class Thread;
class Post;

// One page of a paged server list. Only the items are kept; the page's other members are checked
// for kind while it is read: total, per_page, current_page, last_page (JSON integers, a real
// fails), first_page_url, last_page_url, path (texts), next_page_url, prev_page_url (text or
// null), from, to (JSON integer or null).
template <typename T>
class PaginatedData
{
public:
    std::vector<T> data;

    // Reads "data" as a list, each element by the item rule (text items: the element's text form;
    // Thread and Post: their readers, each element an object), then checks the page.
    static PaginatedData fromJson(const Json &json)
    {
        static_assert(std::is_same_v<T, QString> || std::is_same_v<T, Thread> || std::is_same_v<T, Post>,
                      "PaginatedData::fromJson reads pages of text, Thread or Post; convert other items "
                      "yourself and use fromMap");
        const JsonReader r(json, QStringLiteral("PaginatedData"));
        const Json *list = r.find("data");
        if (!list)
            throw JsonTypeError(QStringLiteral("data"), QStringLiteral("list"), QStringLiteral("nothing"));
        jsonfields::requireList(*list, QStringLiteral("data"));
        std::vector<T> items;
        items.reserve(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json &element = (*list)[i];
            if constexpr (std::is_same_v<T, QString>) {
                items.push_back(element.is_string() ? QString::fromStdString(element.get<std::string>())
                                                    : QString::fromUtf8(jsonText(element)));
            } else {
                const QString key = QStringLiteral("data[%1]").arg(i);
                jsonfields::requireObject(element, key);
                items.push_back(T::fromJson(element));
            }
        }
        return fromMap(json, std::move(items));
    }

    // Checks the page's members and keeps the given, already converted, items.
    static PaginatedData fromMap(const Json &json, std::vector<T> items)
    {
        const JsonReader r(json, QStringLiteral("PaginatedData"));
        r.requiredStrictInt("total");
        r.requiredStrictInt("per_page");
        r.requiredStrictInt("current_page");
        r.requiredStrictInt("last_page");
        r.required<QString>("first_page_url");
        r.required<QString>("last_page_url");
        r.required<QString>("path");
        r.optional<QString>("next_page_url");
        r.optional<QString>("prev_page_url");
        r.optionalStrictInt("from");
        r.optionalStrictInt("to");
        PaginatedData page;
        page.data = std::move(items);
        return page;
    }
};
