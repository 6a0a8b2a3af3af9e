#pragma once

#include "model/json/json_types.h"

#include <vector>

// Records from rows read as JSON keyed by column name, each through the record's row reader
// (fromJson unless the record reads its rows another way, e.g. fromSqliteDb).
template <typename Record>
std::vector<Record> toRecords(const std::vector<Json> &rows, Record (*read)(const Json &) = &Record::fromJson)
{
    std::vector<Record> records;
    records.reserve(rows.size());
    for (const Json &row : rows)
        records.push_back(read(row));
    return records;
}
