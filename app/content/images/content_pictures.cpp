#include "content_pictures.h"

#include "content/content_log.h"
#include "core/util/image_formats.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace {

// Set as the application quits: a picture being read stops.
std::atomic_bool pictureReadsQuit { false };

void stopPictureReadsAtQuit()
{
    static const bool connected = [] {
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { pictureReadsQuit = true; });
        return true;
    }();
    Q_UNUSED(connected);
}

// One picture decoded at a time: each one read whole (all but a JPEG) holds its declared size
// while it is read.
struct PictureDecoding
{
    QMutex lock;
};

PictureDecoding &pictureDecoding()
{
    static PictureDecoding state;
    return state;
}

// The bytes of a picture as a reader reads them, until `stop` (or the quit) holds: then the
// reader finds its bytes ended, and the picture is not decoded.
class StoppableBuffer : public QBuffer
{
public:
    explicit StoppableBuffer(const std::atomic_bool *stop)
        : _stop(stop)
    {
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if ((_stop && _stop->load()) || pictureReadsQuit.load())
            return -1;
        return QBuffer::readData(data, maxSize);
    }

private:
    const std::atomic_bool *_stop;
};

// A reader of the source's bytes (a file's read whole: content pictures are small files),
// admitted as every picture from outside is.
struct PictureReader
{
    StoppableBuffer buffer;
    QImageReader reader;

    PictureReader(const ContentPictures::Source &source, const std::atomic_bool *stop)
        : buffer(stop)
    {
        if (source.file.isEmpty()) {
            buffer.setData(source.bytes);
        } else {
            QFile file(source.file);
            if (!file.open(QIODevice::ReadOnly))
                return;
            buffer.setData(file.readAll());
        }
        if (buffer.open(QIODevice::ReadOnly))
            reader.setDevice(&buffer);
    }
    bool admitted() { return reader.device() && ImageFormats::admit(reader); }
};

qint64 bytesOf(QSize size)
{
    return qint64(size.width()) * size.height() * 4;
}

} // namespace

QSize ContentPictures::declaredSize(const Source &source)
{
    if (source.file.isEmpty() && source.bytes.isEmpty())
        return QSize();
    PictureReader read(source, nullptr);
    if (!read.admitted())
        return QSize();
    const QSize size = read.reader.size();
    return size.isValid() && !size.isEmpty() ? size : QSize();
}

QSize ContentPictures::drawnSize(QSize natural, double width, double height, double widest)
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
    const double most = widest > 0 ? std::min<double>(widest, maxImageWidth) : maxImageWidth;
    const double scale = std::min({ 1.0, most / width, maxImageHeight / height });
    return QSize(std::max(1, int(std::round(width * scale))), std::max(1, int(std::round(height * scale))));
}

QSize ContentPictures::decodedSize(QSize natural, QSize drawn, qreal ratio)
{
    const qreal bounded = std::clamp<qreal>(ratio, 1, maxPixelRatio);
    const auto side = [bounded](int length, int most) {
        return std::clamp(int(std::ceil(length * bounded - 1e-9)), 1, std::max(1, most));
    };
    return QSize(side(drawn.width(), natural.width()), side(drawn.height(), natural.height()));
}

QString ContentPictures::identity(const Source &source)
{
    QByteArray read;
    if (!source.file.isEmpty()) {
        QFile file(source.file);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("unread:") + source.file;
        read = file.readAll();
    }
    const QByteArray &bytes = source.file.isEmpty() ? source.bytes : read;
    // Two hashes of different seeds and the length: a name of 136 bits, made at the speed of a
    // copy (a page of a hundred inline pictures of 2 MiB is named in a few milliseconds).
    return QString::number(quint64(qHash(bytes, 0x9e3779b9)), 16) + QLatin1Char('-')
        + QString::number(quint64(qHash(bytes, 0x7f4a7c15)), 16) + QLatin1Char('-') + QString::number(bytes.size());
}

QString ContentPictures::key(const QString &identity, QSize size)
{
    return identity + QLatin1Char('/') + QString::number(size.width()) + QLatin1Char('x')
        + QString::number(size.height());
}

PictureBudget::Held ContentPictures::held(const QString &identity, QSize size)
{
    return size.isEmpty() ? PictureBudget::Held() : PictureBudget::instance().find(key(identity, size));
}

qint64 ContentPictures::drawnBytes(QSize pixels, qsizetype places)
{
    return bytesOf(pixels) * windowCopies * places;
}

ContentPictures::Decoded ContentPictures::decode(const Source &source, const QString &identity, QSize size,
                                                 QSize smaller, qsizetype places, const std::atomic_bool *stop)
{
    stopPictureReadsAtQuit();
    Decoded decoded;
    if (size.isEmpty())
        return decoded;
    PictureBudget &budget = PictureBudget::instance();
    PictureDecoding &state = pictureDecoding();
    const QMutexLocker locker(&state.lock);
    const auto stopped = [stop] { return (stop && stop->load()) || pictureReadsQuit.load(); };
    if (stopped()) {
        decoded.outcome = Outcome::Stopped;
        return decoded;
    }
    if (PictureBudget::Held found = budget.find(key(identity, size))) {
        if (!(decoded.drawn = budget.hold(drawnBytes(found->size(), places)))) {
            decoded.outcome = Outcome::OverBudget;
            return decoded;
        }
        decoded.picture = std::move(found);
        decoded.outcome = Outcome::Decoded;
        return decoded;
    }
    // The picture and its window copies, set aside together.
    const auto needed = [places](QSize pixels) { return bytesOf(pixels) + drawnBytes(pixels, places); };
    QSize pixels = size;
    if (!budget.reserve(needed(pixels))) {
        pixels = smaller.isEmpty() || smaller == size ? QSize() : smaller;
        if (pixels.isEmpty() || !budget.reserve(needed(pixels))) {
            decoded.outcome = Outcome::OverBudget;
            return decoded;
        }
    }
    PictureReader read(source, stop);
    QImage image;
    if (read.admitted()) {
        read.reader.setScaledSize(pixels);
        image = read.reader.read();
        if (image.isNull() && !stopped())
            qCWarning(lcContent).noquote() << "Content picture of" << pixels.width() << "x" << pixels.height()
                                           << "pixels could not be decoded or allocated:" << read.reader.errorString();
        // Held in the form the window uploads it in, so that drawing it makes no converted copy
        // (and a picture of 16 bits a channel at 8, as the budget counts it).
        if (!image.isNull())
            image.convertTo(image.hasAlphaChannel() ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888);
    }
    if (image.isNull()) {
        budget.unreserve(needed(pixels));
        decoded.outcome = stopped() ? Outcome::Stopped : Outcome::Unreadable;
        return decoded;
    }
    decoded.picture = budget.add(key(identity, size), image, bytesOf(pixels));
    decoded.drawn = budget.roomOf(drawnBytes(pixels, places));
    decoded.outcome = Outcome::Decoded;
    return decoded;
}
