#pragma once

#include <QString>

#include <optional>

// Base of the records that carry the source's creation time. Each record's reader fills
// created_at from the key "created_at" and its writer writes that key first.
struct Model
{
    std::optional<QString> created_at;
};
