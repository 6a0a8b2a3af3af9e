/*
 * Supplies the fixed light and dark colour sets and derives others by replacing one colour or
 * blending all seven.
 */
#include "app_semantic_colors.h"

#include "color_scheme.h"

namespace {
QColor argb(quint32 value)
{
    // Keeps the alpha byte, which comes first: 0xFF2E7D32 is alpha 255, red 46, green 125, blue
    // 50.
    return QColor::fromRgba(QRgb(value));
}
}

AppSemanticColors AppSemanticColors::light()
{
    // Values are matched by position to the declared order, from background to info; swapping two
    // would still compile.
    return { argb(0xFFF7F8FA), argb(0xFFFFFFFF), argb(0xFFF1F5F9), argb(0xFF2E7D32),
             argb(0xFFB45309), argb(0xFFC62828), argb(0xFF1565C0) };
}

AppSemanticColors AppSemanticColors::dark()
{
    return { argb(0xFF101214), argb(0xFF191C1F), argb(0xFF20252B), argb(0xFF81C784),
             argb(0xFFFBBF24), argb(0xFFEF9A9A), argb(0xFF90CAF9) };
}

AppSemanticColors AppSemanticColors::copyWith(const QColor &newSurfaceLow) const
{
    AppSemanticColors copy = *this;
    copy.surfaceLow = newSurfaceLow;
    return copy;
}

AppSemanticColors AppSemanticColors::lerp(const AppSemanticColors *other, double t) const
{
    if (!other)
        return *this;
    // Theme::semantic calls this on the old set with its blend progress as t, moving towards the
    // new set.
    return { lerpColor(background, other->background, t),
             lerpColor(surface, other->surface, t),
             lerpColor(surfaceLow, other->surfaceLow, t),
             lerpColor(success, other->success, t),
             lerpColor(warning, other->warning, t),
             lerpColor(danger, other->danger, t),
             lerpColor(info, other->info, t) };
}
