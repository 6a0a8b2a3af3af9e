#pragma once

#include <QQuickImageProvider>

// The image provider "round": "image://round/<file URL, percent-encoded>" is the picture of that
// file stretched to the size the view asks for and clipped to the circle of that size, read as
// every picture from outside is (ImageFormats::admit) and at that size, never at the size the file
// declares; an empty image when the file cannot be read. For the edition's logo, which can be a
// file a server sent.
class RoundPictureProvider final : public QQuickImageProvider
{
public:
    static constexpr const char *providerId = "round";

    RoundPictureProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
