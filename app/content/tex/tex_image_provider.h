#pragma once

#include <QQuickAsyncImageProvider>

// The image provider "tex" of the formula placeholders that question HTML becomes
// ("image://tex/<font size>/<colour>/<TeX>", each part percent-encoded): the formula drawn by the
// TeX renderer at that font size and colour, at the device pixel ratio of the screen. A formula
// the serialiser did not place (MathPlaceholder::isPlaced), an unknown or a failed one gives an
// empty image; the font size and the image size are bounded.
class TexImageProvider : public QQuickAsyncImageProvider
{
public:
    static constexpr const char *providerId = "tex";

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};
