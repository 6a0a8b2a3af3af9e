#pragma once

#include <QColor>

#include <initializer_list>

// The colour roles of a theme, generated from one seed colour. Qt's Material style has no
// seed-based scheme, so this is our own small version of it: a tonal palette per role, where the
// tone is the CIE L* lightness (0 black .. 100 white) at the seed's hue, with the chroma reduced
// until the colour fits sRGB.
struct ColorScheme
{
    bool dark = false;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, onSurfaceVariant, surfaceContainerLow, surfaceContainerHighest;
    QColor outline, outlineVariant;

    bool operator==(const ColorScheme &) const = default;

    // The scheme of the seed for the brightness.
    static ColorScheme fromSeed(const QColor &seed, bool dark);
};

// One colour of the seed's hue at the given tone (0..100) and chroma (CIE LCh(ab) units).
QColor toneOf(const QColor &seed, double tone, double chroma, double hueShift = 0);
// The CIE L* of a colour (its tone).
double toneOf(const QColor &color);
// The linear blend of two colours, channel by channel (alpha too), at t in [0, 1].
QColor lerpColor(const QColor &a, const QColor &b, double t);
// Colour c at the given opacity painted over an opaque background.
QColor blendOver(const QColor &c, double opacity, const QColor &background);
// The contrast ratio of two opaque colours (1..21), from their relative luminance as the web's
// accessibility guidelines define it.
double contrastRatio(const QColor &a, const QColor &b);
// The colour for text and icons on a fill: white where it reaches 4.5:1 against the fill, else the
// lightest dark tone of the fill's hue that does (black at the last).
QColor readableOn(const QColor &fill);
// The brand colour as text and icons on the given backgrounds: the colour itself where it reaches
// 4.5:1 against each, else the nearest tone of its hue that does (darker over light backgrounds,
// lighter over dark ones).
QColor readableTone(const QColor &brand, std::initializer_list<QColor> backgrounds, bool lighter);
