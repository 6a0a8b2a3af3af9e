#pragma once

#include <QString>

#include <optional>
#include <variant>

// The outcome of a local operation: a success flag, a message and, where an operation has one,
// its data.
template <typename T = std::monostate>
struct Res
{
    bool isSuccess = false;
    QString message;
    std::optional<T> data;

    static Res success(const QString &message) { return Res { true, message, std::nullopt }; }
    static Res fail() { return Res { false, QStringLiteral("No response found, please try again"), std::nullopt }; }
};
