#pragma once

#include <QVariant>

#include <optional>

// The record a QVariant holds when it holds exactly a T (records without a default constructor,
// such as route arguments, cannot go through QVariant::value).
template <typename T>
std::optional<T> variantRecord(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return *static_cast<const T *>(value.constData());
}
