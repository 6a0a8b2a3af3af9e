#pragma once

#include <QMetaType>
#include <QVariant>

#include <memory>

// A page's route argument of type T, handed over as a T or as a std::shared_ptr<T> (records
// without a default constructor cannot be read back with QVariant::value). Null for anything else.
template <typename T>
std::shared_ptr<T> routeArgument(const QVariant &argument)
{
    if (argument.metaType() == QMetaType::fromType<std::shared_ptr<T>>())
        return *static_cast<const std::shared_ptr<T> *>(argument.constData());
    if (argument.metaType() == QMetaType::fromType<T>())
        return std::make_shared<T>(*static_cast<const T *>(argument.constData()));
    return nullptr;
}
