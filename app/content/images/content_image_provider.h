#pragma once

#include <QQuickImageProvider>

// The image provider "content": "image://content/<exam content id>/<image name>" is the image that
// ImageDisplay finds for that exam content and name (extracted file first, then the built-in
// asset), decoded at the size the view asks (its sourceSize, the proportions kept), or without
// one at the size content draws it (ContentPictures), never at the size its file declares; an
// image that is in neither place, or cannot be read, is an empty image.
class ContentImageProvider : public QQuickImageProvider
{
public:
    static constexpr const char *providerId = "content";

    ContentImageProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
