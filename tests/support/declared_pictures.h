#pragma once

// Small picture files that declare large pictures, as a server can send them: a PNG, JPEG or GIF
// of a few hundred bytes to 130 KB whose header declares, say, 5792 x 5792 pixels (128 MiB
// decoded at four bytes a pixel).

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QRgb>
#include <QSize>
#include <QtEndian>

#include <zlib.h>

// A PNG in 8-bit RGBA of that size in one colour (fully transparent unless one is given), made a
// row at a time without holding its pixels (5792 x 5792 pixels in about 130 KB).
inline QByteArray pngDeclaring(QSize size, QRgb fill = 0)
{
    const auto chunk = [](const char *type, const QByteArray &data) {
        const QByteArray body = QByteArray(type, 4) + data;
        QByteArray out(4, '\0');
        qToBigEndian<quint32>(quint32(data.size()), out.data());
        QByteArray crc(4, '\0');
        qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
                              crc.data());
        return out + body + crc;
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(size.width()), header.data());
    qToBigEndian<quint32>(quint32(size.height()), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 6; // RGBA
    z_stream stream {};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    QByteArray row(1 + 4 * qsizetype(size.width()), '\0'); // filter byte 0, then the pixels
    for (qsizetype x = 0; fill != 0 && x < size.width(); ++x) {
        row[1 + 4 * x] = char(qRed(fill));
        row[2 + 4 * x] = char(qGreen(fill));
        row[3 + 4 * x] = char(qBlue(fill));
        row[4 + 4 * x] = char(qAlpha(fill));
    }
    QByteArray compressed;
    QByteArray out(64 * 1024, '\0');
    for (int y = 0; y <= size.height(); ++y) {
        const bool last = y == size.height();
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(out.constData(), out.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed)
        + chunk("IEND", QByteArray());
}

// The picture as a JPEG, progressive or baseline.
inline QByteArray jpegBytes(const QImage &image, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A JPEG (progressive or baseline) whose frame header declares that size over the scan of a
// picture of 16 x 16 pixels: its reader decodes the declared size, the part the scan leaves
// grey (a JPEG cut short).
inline QByteArray jpegDeclaring(QSize size, bool progressive)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes = jpegBytes(image, progressive);
    // The segments after the start of image, each a marker and its length, up to the frame header.
    for (qsizetype at = 2; at + 9 < bytes.size();) {
        const uchar marker = uchar(bytes.at(at + 1));
        if (marker == 0xC0 || marker == 0xC2) {
            qToBigEndian<quint16>(quint16(size.height()), bytes.data() + at + 5);
            qToBigEndian<quint16>(quint16(size.width()), bytes.data() + at + 7);
            return bytes;
        }
        at += 2 + qFromBigEndian<quint16>(bytes.constData() + at + 2);
    }
    return QByteArray();
}

// A GIF of that size, of one frame as large, whose pixels are all the first of two colours.
inline QByteArray gifDeclaring(QSize size)
{
    QByteArray bytes("GIF89a");
    const auto word = [&bytes](int value) {
        bytes.append(char(value & 0xff));
        bytes.append(char((value >> 8) & 0xff));
    };
    word(size.width());
    word(size.height());
    bytes.append("\x80\x00\x00", 3);             // a global table of two colours
    bytes.append("\x00\x00\xff\xff\xff\xff", 6); // blue, white
    bytes.append(',');                           // the frame: at 0, 0, of the whole size
    word(0);
    word(0);
    word(size.width());
    word(size.height());
    bytes.append('\0');
    bytes.append("\x02\x02\x44\x01\x00", 5); // codes of two bits: clear, colour 0, end
    bytes.append(';');
    return bytes;
}

// A JPEG (progressive or baseline) of that size in one colour, as honest as its header: 4096 x
// 4096 pixels in a few hundred KB.
inline QByteArray solidJpeg(QSize size, bool progressive)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(128);
    return jpegBytes(image, progressive);
}
