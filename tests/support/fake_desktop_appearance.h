#pragma once

#include "core/theme/app_theme.h"

#include <optional>

// The desktop's reduced-motion and dark-scheme settings as the test sets them, installed while it
// lives; a setting left unset is read from the platform.
class FakeDesktopAppearance final : public DesktopAppearance
{
public:
    explicit FakeDesktopAppearance(std::optional<bool> reduced = std::nullopt, std::optional<bool> dark = std::nullopt)
        : reducedMotionSetting(reduced)
        , darkSetting(dark)
    {
        setInstance(this);
    }
    ~FakeDesktopAppearance() override { setInstance(nullptr); }
    FakeDesktopAppearance(const FakeDesktopAppearance &) = delete;
    FakeDesktopAppearance &operator=(const FakeDesktopAppearance &) = delete;

    std::optional<bool> reducedMotionSetting;
    std::optional<bool> darkSetting;

    bool reducedMotion() const override
    {
        return reducedMotionSetting ? *reducedMotionSetting : DesktopAppearance::reducedMotion();
    }
    bool prefersDark() const override { return darkSetting ? *darkSetting : DesktopAppearance::prefersDark(); }
};
