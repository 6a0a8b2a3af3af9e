#include "content_pictures.h"

#include "core/util/image_formats.h"

#include <QBuffer>
#include <QCache>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace {

// Decoded bytes of the pictures kept, in KiB.
constexpr qsizetype keptKiB = 32 * 1024;

// One picture decoded at a time: each one read whole (all but a JPEG) holds its declared size
// while it is read. The pictures kept are looked up and added under the same lock.
struct Decoding
{
    QMutex lock;
    QCache<QString, QImage> kept { keptKiB };
};

Decoding &decoding()
{
    static Decoding state;
    return state;
}

// A reader of the source's bytes, admitted as every picture from outside is.
struct Reader
{
    QBuffer buffer;
    QImageReader reader;

    explicit Reader(const ContentPictures::Source &source)
    {
        if (source.file.isEmpty()) {
            buffer.setData(source.bytes);
            reader.setDevice(&buffer);
        } else {
            reader.setFileName(source.file);
        }
    }
    bool admitted() { return ImageFormats::admit(reader); }
};

} // namespace

QSize ContentPictures::declaredSize(const Source &source)
{
    if (source.file.isEmpty() && source.bytes.isEmpty())
        return QSize();
    Reader read(source);
    if (!read.admitted())
        return QSize();
    const QSize size = read.reader.size();
    return size.isValid() && !size.isEmpty() ? size : QSize();
}

QSize ContentPictures::drawnSize(QSize natural, double width, double height)
{
    if (natural.isEmpty())
        return QSize();
    const bool hasWidth = width > 0;
    const bool hasHeight = height > 0;
    if (!hasWidth && !hasHeight) {
        width = natural.width();
        height = natural.height();
    } else if (!hasHeight) {
        height = width * natural.height() / natural.width();
    } else if (!hasWidth) {
        width = height * natural.width() / natural.height();
    }
    if (width > maxImageWidth) {
        height = height * maxImageWidth / width;
        width = maxImageWidth;
    }
    return QSize(std::max(1, int(std::round(width))), std::max(1, int(std::round(height))));
}

QSize ContentPictures::decodedSize(QSize natural, QSize drawn, qreal ratio)
{
    const auto side = [ratio](int length, int most) {
        return std::clamp(int(std::ceil(length * ratio - 1e-9)), 1, std::max(1, most));
    };
    return QSize(side(drawn.width(), natural.width()), side(drawn.height(), natural.height()));
}

QString ContentPictures::key(const Source &source, QSize size)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (source.file.isEmpty()) {
        hash.addData(QByteArrayView("bytes"));
        hash.addData(source.bytes);
    } else {
        // A file of a package installed again is another picture.
        const QFileInfo file(source.file);
        hash.addData(QByteArrayView("file"));
        hash.addData(source.file.toUtf8());
        hash.addData(QByteArray::number(file.size()));
        hash.addData(QByteArray::number(file.lastModified().toMSecsSinceEpoch()));
    }
    return QString::fromLatin1(hash.result().toHex().left(24)) + QLatin1Char('/') + QString::number(size.width())
        + QLatin1Char('x') + QString::number(size.height());
}

QImage ContentPictures::decode(const Source &source, QSize size)
{
    if (size.isEmpty())
        return QImage();
    const QString name = key(source, size);
    Decoding &state = decoding();
    const QMutexLocker locker(&state.lock);
    if (const QImage *kept = state.kept.object(name))
        return *kept;
    Reader read(source);
    if (!read.admitted())
        return QImage();
    read.reader.setScaledSize(size);
    const QImage image = read.reader.read();
    if (!image.isNull())
        state.kept.insert(name, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}
