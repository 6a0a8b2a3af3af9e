#pragma once

// The JSON value type and the id-keyed map of the records, without the JSON library's full header:
// headers include this one, and only the .cpp files that read or write JSON include json_fields.h.

#include "support/errors.h"

#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

using Json = nlohmann::ordered_json;

// JSON text that cannot be parsed (or is not of the kind the caller needs at the top level).
class JsonFormatError : public AppError
{
public:
    using AppError::AppError;
};

// A map keyed by a question or topic id that keeps insertion order; written as a JSON object
// whose keys are the ids in decimal text. Putting an existing id replaces the value in place.
template <typename V>
class IdMap
{
public:
    using Entry = std::pair<qint64, V>;
    using mapped_type = V;

    bool contains(qint64 id) const { return _index.count(id) != 0; }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    V *find(qint64 id)
    {
        const auto it = _index.find(id);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }
    const V *find(qint64 id) const
    {
        const auto it = _index.find(id);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }

    // The value of id; inserted default-made at the end when absent.
    V &operator[](qint64 id)
    {
        if (V *value = find(id))
            return *value;
        return insert(id, V());
    }

    V &insert(qint64 id, V value)
    {
        if (V *existing = find(id)) {
            *existing = std::move(value);
            return *existing;
        }
        _index.emplace(id, _entries.size());
        _entries.emplace_back(id, std::move(value));
        return _entries.back().second;
    }

    bool erase(qint64 id)
    {
        const auto it = _index.find(id);
        if (it == _index.end())
            return false;
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(it->second));
        reindex();
        return true;
    }

    void clear()
    {
        _entries.clear();
        _index.clear();
    }

    std::vector<qint64> keys() const
    {
        std::vector<qint64> ids;
        ids.reserve(_entries.size());
        for (const auto &entry : _entries)
            ids.push_back(entry.first);
        return ids;
    }

    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    void reindex()
    {
        _index.clear();
        for (std::size_t i = 0; i < _entries.size(); ++i)
            _index.emplace(_entries[i].first, i);
    }

    std::vector<Entry> _entries;
    std::unordered_map<qint64, std::size_t> _index;
};
