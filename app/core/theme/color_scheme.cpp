/*
 * Converts colours between sRGB and CIE LCh, so that a colour can be built at a chosen lightness,
 * and derives a whole theme from one seed. toLch and fromLch are the two directions, and toneOf
 * puts the wanted tone, chroma and hue through them until the result fits sRGB. The roles in
 * fromSeed come from toneOf, as do the candidates that readableOn and readableTone test with
 * contrastRatio. That test works on linear luminance, not on tone. Nothing here keeps state
 * between calls.
 */
#include "color_scheme.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// D65 white point.
constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;

double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double toGamma(double c)
{
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}
// Cube root for most values, a straight line near black where the root would be too steep. The two
// meet at t = 216/24389: the line gives (8 + 16) / 116 = 0.2069, and so does the root.
double labF(double t)
{
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}
double labFInv(double t)
{
    // Testing the cube of t puts the switch at the same point as in labF, so the two functions
    // undo each other.
    return t * t * t > 216.0 / 24389.0 ? t * t * t : (116.0 * t - 16.0) / (24389.0 / 27.0);
}

struct Lch
{
    // h is in degrees and need not lie in 0..360: atan2 gives -180..180 and toneOf adds a shift.
    // It is only passed to cos and sin, so no wrapping is needed.
    double l, c, h;
};

Lch toLch(const QColor &color)
{
    const double r = toLinear(color.redF()), g = toLinear(color.greenF()), b = toLinear(color.blueF());
    // Each row adds up to the white point (0.95047, 1, 1.08883), so white gives three ratios of 1,
    // hence L 100 and almost no chroma.
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = labF(x / kXn), fy = labF(y / kYn), fz = labF(z / kZn);
    const double l = 116.0 * fy - 16.0, a = 500.0 * (fx - fy), bb = 200.0 * (fy - fz);
    return { l, std::hypot(a, bb), std::atan2(bb, a) * 180.0 / kPi };
}

// sRGB channels of an LCh colour; false when it lies outside sRGB.
bool fromLch(const Lch &lch, double rgb[3])
{
    const double a = lch.c * std::cos(lch.h * kPi / 180.0), b = lch.c * std::sin(lch.h * kPi / 180.0);
    const double fy = (lch.l + 16.0) / 116.0, fx = fy + a / 500.0, fz = fy - b / 200.0;
    const double x = kXn * labFInv(fx), y = kYn * labFInv(fy), z = kZn * labFInv(fz);
    const double lin[3] = { 3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
                            -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
                            0.0556434 * x - 0.2040259 * y + 1.0572252 * z };
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        // The small margin keeps colours on the very edge of sRGB, such as a pure primary, from
        // counting as outside through rounding.
        if (lin[i] < -1e-4 || lin[i] > 1.0001)
            inside = false;
        // Clamped even when the colour is outside, so rgb is filled on both results and pow gets
        // no negative base.
        rgb[i] = toGamma(std::clamp(lin[i], 0.0, 1.0));
    }
    return inside;
}

QColor rgbColor(const double rgb[3])
{
    return QColor::fromRgb(int(std::lround(rgb[0] * 255)), int(std::lround(rgb[1] * 255)),
                           int(std::lround(rgb[2] * 255)));
}

}

QColor toneOf(const QColor &seed, double tone, double chroma, double hueShift)
{
    // At both ends of the scale the only colour is black or white, so seed, chroma and hue shift
    // have no effect.
    if (tone <= 0)
        return QColor(Qt::black);
    if (tone >= 100)
        return QColor(Qt::white);
    Lch lch = toLch(seed);
    lch.l = tone;
    lch.h += hueShift;
    double rgb[3];
    // Largest chroma (up to the wanted one) that fits sRGB, found by bisection.
    double low = 0, high = std::max(0.0, chroma);
    lch.c = high;
    if (fromLch(lch, rgb))
        return rgbColor(rgb);
    // low always fits, starting from grey at chroma 0, and high never does. 24 halvings shrink a
    // range of 48 to about 0.000003, far below one 8-bit step.
    for (int i = 0; i < 24; ++i) {
        lch.c = (low + high) / 2;
        if (fromLch(lch, rgb))
            low = lch.c;
        else
            high = lch.c;
    }
    // The last chroma tried may have been outside, leaving clamped channels in rgb, so they are
    // computed again from the one known to fit.
    lch.c = low;
    fromLch(lch, rgb);
    return rgbColor(rgb);
}

double toneOf(const QColor &color)
{
    return toLch(color).l;
}

QColor lerpColor(const QColor &a, const QColor &b, double t)
{
    // Rounds to the nearest step, so 0 and 255 at t = 0.5 give 128. The clamp matters when t lies
    // outside 0..1.
    auto mix = [t](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()), mix(a.alpha(), b.alpha()));
}

QColor blendOver(const QColor &c, double opacity, const QColor &background)
{
    QColor top = c;
    // The alpha of c itself is dropped: opacity alone decides how much of it shows.
    top.setAlpha(255);
    QColor result = lerpColor(background, top, opacity);
    result.setAlpha(255);
    return result;
}

double contrastRatio(const QColor &a, const QColor &b)
{
    auto luminance = [](const QColor &c) {
        return 0.2126 * toLinear(c.redF()) + 0.7152 * toLinear(c.greenF()) + 0.0722 * toLinear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Dividing the lighter by the darker makes the order of the arguments irrelevant. Black and
    // white give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {
// The least contrast text needs against what lies behind it.
constexpr double kReadableContrast = 4.5;
}

QColor readableOn(const QColor &fill)
{
    const QColor white(Qt::white);
    if (contrastRatio(white, fill) >= kReadableContrast)
        return white;
    // The cap leaves only a tint of the fill's hue in the dark text, however vivid the fill is.
    const double chroma = std::min(toLch(fill).c, 24.0);
    // Steps down from tone 20 to 1, so the first hit is the lightest.
    for (double tone = 20; tone > 0; tone -= 1) {
        const QColor dark = toneOf(fill, tone, chroma);
        if (contrastRatio(dark, fill) >= kReadableContrast)
            return dark;
    }
    // Needs no test: white failed, so the fill's luminance is above 1.05 / 4.5 - 0.05 = 0.183, and
    // black then reaches at least 4.66.
    return QColor(Qt::black);
}

QColor readableTone(const QColor &brand, std::initializer_list<QColor> backgrounds, bool lighter)
{
    // With no backgrounds this is true for any colour, so the brand comes back unchanged.
    auto readable = [&](const QColor &c) {
        return std::all_of(backgrounds.begin(), backgrounds.end(),
                           [&](const QColor &b) { return contrastRatio(c, b) >= kReadableContrast; });
    };
    if (readable(brand))
        return brand;
    const Lch lch = toLch(brand);
    // Walks one way only, from the brand's own tone: 52.4 going darker tries 52.4, 51.4 and so on
    // down to 0.4. The end colour after the loop is returned untested.
    for (double tone = lch.l; tone > 0 && tone < 100; tone += lighter ? 1 : -1) {
        const QColor c = toneOf(brand, tone, lch.c);
        if (readable(c))
            return c;
    }
    return lighter ? QColor(Qt::white) : QColor(Qt::black);
}

ColorScheme ColorScheme::fromSeed(const QColor &seed, bool dark)
{
    const double seedChroma = toLch(seed).c;
    // A dull seed is raised to chroma 48, while a seed of 70 keeps its 70.
    const double primaryChroma = std::max(48.0, seedChroma);
    auto p = [&](double tone) { return toneOf(seed, tone, primaryChroma); };
    auto s = [&](double tone) { return toneOf(seed, tone, 16); };
    // The third palette turns the hue 60 degrees away from the seed's.
    auto t = [&](double tone) { return toneOf(seed, tone, 24, 60); };
    auto n = [&](double tone) { return toneOf(seed, tone, 4); };
    auto nv = [&](double tone) { return toneOf(seed, tone, 8); };
    // A fixed seed, so the error roles are the same for every theme colour.
    const QColor errorSeed(0xB3, 0x26, 0x1E);
    auto e = [&](double tone) { return toneOf(errorSeed, tone, 84); };

    ColorScheme scheme;
    scheme.dark = dark;
    // In both branches a fill and its "on" colour share a palette and lie at least 60 tones apart,
    // such as 40 with 100 or 80 with 20. Keep that distance when changing a tone, or text on the
    // fill loses contrast.
    if (!dark) {
        scheme.primary = p(40);
        scheme.onPrimary = p(100);
        scheme.primaryContainer = p(90);
        scheme.onPrimaryContainer = p(10);
        scheme.secondary = s(40);
        scheme.onSecondary = s(100);
        scheme.secondaryContainer = s(90);
        scheme.onSecondaryContainer = s(10);
        scheme.tertiary = t(40);
        scheme.onTertiary = t(100);
        scheme.tertiaryContainer = t(90);
        scheme.onTertiaryContainer = t(10);
        scheme.error = e(40);
        scheme.onError = e(100);
        scheme.errorContainer = e(90);
        scheme.onErrorContainer = e(10);
        scheme.surface = n(98);
        scheme.onSurface = n(10);
        scheme.onSurfaceVariant = nv(30);
        scheme.surfaceContainerLow = n(96);
        scheme.surfaceContainerHighest = n(90);
        scheme.outline = nv(50);
        scheme.outlineVariant = nv(80);
    } else {
        scheme.primary = p(80);
        scheme.onPrimary = p(20);
        scheme.primaryContainer = p(30);
        scheme.onPrimaryContainer = p(90);
        scheme.secondary = s(80);
        scheme.onSecondary = s(20);
        scheme.secondaryContainer = s(30);
        scheme.onSecondaryContainer = s(90);
        scheme.tertiary = t(80);
        scheme.onTertiary = t(20);
        scheme.tertiaryContainer = t(30);
        scheme.onTertiaryContainer = t(90);
        scheme.error = e(80);
        scheme.onError = e(20);
        scheme.errorContainer = e(30);
        scheme.onErrorContainer = e(90);
        scheme.surface = n(6);
        scheme.onSurface = n(90);
        scheme.onSurfaceVariant = nv(80);
        scheme.surfaceContainerLow = n(10);
        scheme.surfaceContainerHighest = n(22);
        scheme.outline = nv(60);
        scheme.outlineVariant = nv(30);
    }
    return scheme;
}
