/*
 * Works out which picture an image tag of a question means. resolve() reduces the source to a file
 * name or a data URI, falls back to the alternative text when that is no image, and returns either
 * the inline data or a name keyed by course session. dataImageBytes() separately decodes a data
 * URI and returns empty bytes when it refuses one.
 */
#include "question_image_handler.h"

#include "content/files/file_handler.h"
#include "core/util/image_formats.h"

#include <QBuffer>
#include <QImageReader>

namespace {

const QString imageDataPrefix = QStringLiteral("data:");

}

bool QuestionImageHandler::isValidImage(const QString &name)
{
    if (name.size() < 4)
        return false;
    if (name.startsWith(imageDataPrefix))
        return true;
    const QStringView tail = QStringView(name).right(4);
    // The tail is four characters long, so "jpeg" is compared without its dot.
    return tail == QLatin1String(".jpg") || tail == QLatin1String(".gif") || tail == QLatin1String(".png")
        || tail == QLatin1String("jpeg");
}

QString QuestionImageHandler::getUrlLastPath(const QString &src)
{
    const qsizetype data = src.indexOf(imageDataPrefix);
    if (data >= 0) {
        // A data URI may sit inside a longer address; it ends at the next "&".
        const qsizetype amp = src.indexOf(QLatin1Char('&'), data);
        return amp < 0 ? src.mid(data) : src.mid(data, amp - data);
    }
    const QString last = src.mid(src.lastIndexOf(QLatin1Char('/')) + 1);
    if (last.size() < 5 || isValidImage(last))
        return last;
    const QString key = QStringLiteral("filename=");
    const qsizetype at = src.lastIndexOf(key);
    if (at < 0)
        return last;
    const qsizetype start = at + key.size();
    const qsizetype amp = src.indexOf(QLatin1Char('&'), start);
    // For "/get?filename=pics/b.png&w=3" the value is "pics/b.png", and the second pass returns
    // "b.png". Each pass gets a shorter string, so the recursion ends.
    return getUrlLastPath(amp < 0 ? src.mid(start) : src.mid(start, amp - start));
}

QString QuestionImageHandler::getImageUrl(const QString &src, const QString &alt)
{
    const QString p = getUrlLastPath(src);
    return isValidImage(p) ? p : alt;
}

QuestionImageHandler::Source QuestionImageHandler::resolve(qint64 courseSessionId, const QString &src,
                                                           const QString &alt)
{
    const QString name = getImageUrl(src, alt);
    Source source;
    if (name.startsWith(imageDataPrefix)) {
        source.kind = Source::Kind::inlineData;
        source.value = name;
        return source;
    }
    // A name that is empty or gets no path under images leaves the source at its defaults.
    if (name.isEmpty() || FileHandler::confinedPath(QStringLiteral("images"), name).isEmpty())
        return source;
    source.kind = Source::Kind::content;
    // Session 12 and "b.png" give "session12_b.png".
    source.value = QStringLiteral("session") + QString::number(courseSessionId) + QLatin1Char('_') + name;
    return source;
}

QByteArray QuestionImageHandler::dataImageBytes(const QString &dataUri)
{
    // data:image/<type>;base64,<payload>
    const qsizetype comma = dataUri.indexOf(QLatin1Char(','));
    if (!dataUri.startsWith(imageDataPrefix) || comma < 0)
        return {};
    const QString header = dataUri.mid(imageDataPrefix.size(), comma - imageDataPrefix.size()).toLower();
    if (!header.startsWith(QLatin1String("image/")) || !header.endsWith(QLatin1String(";base64")))
        return {};
    const QStringView payload = QStringView(dataUri).mid(comma + 1);
    // Four characters carry three bytes: refuse an oversized payload before decoding it.
    if (payload.size() > (maxInlineBytes + 2) / 3 * 4)
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The length check rounds up to whole groups, so the exact size is checked again: a limit of
    // 10 bytes lets 16 characters through, which can carry 12.
    if (!decoded || decoded.decoded.size() > maxInlineBytes)
        return {};
    QBuffer buffer;
    buffer.setData(decoded.decoded);
    QImageReader reader(&buffer);
    if (!ImageFormats::admit(reader))
        return {};
    return decoded.decoded;
}
