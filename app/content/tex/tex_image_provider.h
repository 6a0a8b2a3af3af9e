#pragma once

#include <QQuickAsyncImageProvider>

// The image provider "tex" of the formula placeholders that question HTML becomes
// ("image://tex/<font size>/<colour>/<TeX>", each part percent-encoded): the formula drawn by the
// TeX renderer at that font size and colour, at the device pixel ratio of the screen. An unknown
// or failed formula gives an empty image.
class TexImageProvider : public QQuickAsyncImageProvider
{
public:
    static constexpr const char *providerId = "tex";

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};
