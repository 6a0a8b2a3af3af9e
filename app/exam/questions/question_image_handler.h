#pragma once

#include <QString>
#include <QtGlobal>

// Reduces the image sources of question HTML to the names of the content's image files.
class QuestionImageHandler
{
public:
    // At least 4 characters, and either an inline "data:" image or a name ending in ".jpg",
    // ".gif", ".png" or "jpeg" (letter case counts: "a.PNG" is not one).
    static bool isValidImage(const QString &name);
    // The file name of a source: a data URI up to its first "&"; else the last path segment, or the
    // "filename=" query value when the segment is not an image name.
    static QString getUrlLastPath(const QString &src);
    // The image name of an img element: the source's name when it is an image name, else the alt.
    static QString getImageUrl(const QString &src, const QString &alt);

    // Where the picture of an img element comes from.
    struct Source
    {
        enum class Kind { missing, content, inlineData };
        Kind kind = Kind::missing;
        // content: the image key ("session" + paper id + "_" + name); inlineData: the data URI.
        QString value;
    };
    // A name that would leave the images folder (absolute, "..", back-slashes, drive letters) or an
    // empty one is missing.
    static Source resolve(qint64 courseSessionId, const QString &src, const QString &alt);

    // The largest inline image taken (bytes of its file).
    static constexpr qsizetype maxInlineBytes = 2 * 1024 * 1024;
    // The picture a base64 "data:image/...;base64," URI holds: the bytes of a PNG, JPEG or GIF file
    // of at most maxInlineBytes that the program admits (ImageFormats::admit); empty for anything
    // else. Views decode it at the size they draw it (ContentPictures), never here at its own.
    static QByteArray dataImageBytes(const QString &dataUri);
};
