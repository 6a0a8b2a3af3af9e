#include "content_image_provider.h"

#include "content/content_log.h"
#include "content/images/image_display.h"
#include "core/util/image_formats.h"

#include <QImageReader>
#include <QUrl>

ContentImageProvider::ContentImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading)
{
}

QImage ContentImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    bool ok = false;
    const qint64 examContentId = slash > 0 ? id.left(slash).toLongLong(&ok) : 0;
    QImage image;
    if (ok) {
        const QString name = QUrl::fromPercentEncoding(id.mid(slash + 1).toUtf8());
        const QString file = ImageDisplay::make(examContentId, name).filePath();
        if (!file.isEmpty()) {
            QImageReader reader(file);
            if (ImageFormats::admit(reader)) {
                if (requestedSize.isValid() && reader.size().isValid())
                    reader.setScaledSize(reader.size().scaled(requestedSize, Qt::KeepAspectRatio));
                image = reader.read();
            }
        }
        if (image.isNull())
            qCWarning(lcContent) << "Content image not found or unreadable:" << name;
    }
    if (size)
        *size = image.size();
    return image;
}
