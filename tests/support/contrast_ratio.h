#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

// The contrast ratio of two opaque colours as the web's accessibility guidelines define it:
// (L1 + 0.05) / (L2 + 0.05) over the relative luminance of the lighter and the darker. Written here
// apart from the theme's own, so that tests measure the theme's choices independently.
inline double measuredContrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour seen where top (with its alpha, times opacity) lies over an opaque colour.
inline QColor seenOver(const QColor &top, double opacity, const QColor &below)
{
    const double a = top.alphaF() * opacity;
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}
