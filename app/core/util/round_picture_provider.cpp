/*
 * Decodes a local picture at the wanted size and paints it through a circular clip onto a
 * transparent image. A URL that is not local, a refused picture and a failed read all end in the
 * same null image, with an empty size.
 */
#include "round_picture_provider.h"

#include "core/util/image_formats.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

// Forced asynchronous loading keeps decoding off the GUI thread, so requestImage must not touch
// objects that live there.
RoundPictureProvider::RoundPictureProvider()
    : QQuickImageProvider(QQuickImageProvider::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading)
{
}

QImage RoundPictureProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QUrl file(QUrl::fromPercentEncoding(id.toUtf8()));
    QImage round;
    QImageReader reader(file.isLocalFile() ? file.toLocalFile() : QString());
    if (file.isLocalFile() && ImageFormats::admit(reader)) {
        // Unless both requested sides are positive, the declared size is used, which admit has
        // already bounded.
        const QSize side = requestedSize.width() > 0 && requestedSize.height() > 0 ? requestedSize : reader.size();
        reader.setScaledSize(side);
        const QImage picture = reader.read();
        if (!picture.isNull()) {
            round = QImage(side, QImage::Format_ARGB32_Premultiplied);
            round.fill(Qt::transparent);
            QPainter painter(&round);
            painter.setRenderHint(QPainter::Antialiasing);
            // The circle is centred on the shorter side: 200 x 100 gives diameter 100 at x = 50, y
            // = 0.
            const qreal diameter = qMin(side.width(), side.height());
            QPainterPath circle;
            circle.addEllipse(
                QRectF((side.width() - diameter) / 2, (side.height() - diameter) / 2, diameter, diameter));
            painter.setClipPath(circle);
            painter.drawImage(0, 0, picture);
        }
    }
    if (size)
        *size = round.size();
    return round;
}
