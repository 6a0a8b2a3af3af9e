/*
 * Chooses the decoder from a picture's leading bytes and pins the reader to it, then holds the
 * declared size against the pixel cap before anything is decoded.
 */
#include "image_formats.h"

#include <QImageReader>
#include <QIODevice>

QByteArray ImageFormats::formatOf(QByteArrayView head)
{
    if (head.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8)))
        return QByteArrayLiteral("png");
    if (head.startsWith(QByteArrayView("\xff\xd8\xff", 3)))
        return QByteArrayLiteral("jpeg");
    if (head.startsWith(QByteArrayView("GIF87a")) || head.startsWith(QByteArrayView("GIF89a")))
        return QByteArrayLiteral("gif");
    return QByteArray();
}

bool ImageFormats::admit(QImageReader &reader)
{
    QIODevice *device = reader.device();
    if (!device || (!device->isOpen() && !device->open(QIODevice::ReadOnly)))
        return false;
    // Peeking leaves the bytes in the device, so the reader still finds the signature at the
    // start.
    const QByteArray format = formatOf(device->peek(8));
    if (format.isEmpty())
        return false;
    reader.setFormat(format);
    // With detection left on, Qt could still try other decoders.
    reader.setAutoDetectImageFormat(false);
    // Read from the header alone; the reader reads the picture from its start all the same.
    const QSize declared = reader.size();
    // Widened to 64 bits first, as the product of two int sides could overflow.
    return declared.isValid() && qint64(declared.width()) * declared.height() <= maxPixels;
}

void ImageFormats::boundDecoding()
{
    // The limit is in megabytes: 16777216 pixels * 4 / 1048576 gives 64.
    QImageReader::setAllocationLimit(int(maxPixels * 4 / (1024 * 1024)));
}
