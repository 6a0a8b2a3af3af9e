#pragma once

#include <QString>

#include <optional>

// The application's theme mode as stored and chosen by the learner.
enum class ThemeMode { system, light, dark };

inline QString themeModeName(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::system:
        return QStringLiteral("system");
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    }
    return QStringLiteral("light");
}

// The mode whose name equals text exactly, or nothing.
inline std::optional<ThemeMode> themeModeFromName(const QString &text)
{
    for (const ThemeMode mode : { ThemeMode::system, ThemeMode::light, ThemeMode::dark }) {
        if (themeModeName(mode) == text)
            return mode;
    }
    return std::nullopt;
}
