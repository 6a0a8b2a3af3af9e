#pragma once

#include <QColor>
#include <QString>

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

// What a text of that colour (and opacity) on an opaque fill shows when it reads below 4.5:1, the
// least for normal text: "<what>: <ink> on <fill> (<ratio>:1)"; empty when it reads.
inline QString poorContrast(const QString &what, const QColor &text, double opacity, const QColor &fill)
{
    const QColor ink = seenOver(text, opacity, fill);
    const double ratio = measuredContrast(ink, fill);
    if (ratio >= 4.5)
        return {};
    return QStringLiteral("%1: %2 on %3 (%4:1)").arg(what, ink.name(), fill.name()).arg(ratio, 0, 'f', 2);
}
