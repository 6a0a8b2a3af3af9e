/*
 * Finds the file behind a content image, for two kinds of request. An exam content id and a name
 * go through make, which settles both candidate paths once; path and filePath then choose between
 * them by asking the disk. A source string from content HTML goes through fileFor, which takes an
 * asset name or an absolute path inside one of two folders.
 */
#include "image_display.h"

#include "content/content_log.h"
#include "content/files/file_handler.h"
#include "support/asset_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString assetImages = QStringLiteral("assets/content/main/images/");

// Whether the cleaned absolute path lies inside the folder.
bool isInside(const QString &path, const QString &folder)
{
    // An empty name would resolve to the working directory and let in the files under it.
    if (folder.isEmpty())
        return false;
    QString base = QDir::cleanPath(QDir(folder).absolutePath());
    // The closing slash keeps sibling folders apart: with the base /data/extract/, the path
    // /data/extract2/a.png does not match.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return path.startsWith(base);
}

} // namespace

ImageDisplay ImageDisplay::make(qint64 examContentId, const QString &imageName)
{
    ImageDisplay image;
    image._archivePath = FileHandler::confinedPath(
        FileHandler::getCourseContentDir(examContentId) + QStringLiteral("images"), imageName);
    // A name refused for the extracted folder is not tried as an asset, so both paths stay empty.
    if (!image._archivePath.isEmpty() && !AssetFolder::filePath(assetImages + imageName).isEmpty())
        image._assetPath = assetImages + QDir::cleanPath(imageName);
    return image;
}

bool ImageDisplay::useArchive() const
{
    return !_archivePath.isEmpty() && QFileInfo(_archivePath).isFile();
}

QString ImageDisplay::path() const
{
    return useArchive() ? _archivePath : _assetPath;
}

QString ImageDisplay::filePath() const
{
    if (useArchive())
        return _archivePath;
    if (_assetPath.isEmpty())
        return QString();
    const QString file = AssetFolder::filePath(_assetPath);
    return QFileInfo(file).isFile() ? file : QString();
}

QString ImageDisplay::imageUrl(qint64 examContentId, const QString &imageName)
{
    // Slashes in the name are encoded too: id 12 with figures/a b.png ends in
    // 12/figures%2Fa%20b.png.
    return QStringLiteral("image://content/") + QString::number(examContentId) + QLatin1Char('/')
        + QString::fromLatin1(QUrl::toPercentEncoding(imageName));
}

QString ContentImages::fileFor(const QString &source)
{
    if (source.startsWith(QLatin1String("assets"))) {
        const QString file = AssetFolder::filePath(source);
        if (file.isEmpty())
            qCWarning(lcContent) << "Content image outside the asset folder not shown:" << source;
        return file;
    }
    QString path = source;
    if (path.startsWith(QLatin1String("file://")))
        path = QUrl(path).toLocalFile();
    if (!QDir::isAbsolutePath(path) || path.contains(QLatin1Char('\\'))) {
        qCWarning(lcContent) << "Content image with a relative or unreadable path not shown:" << source;
        return QString();
    }
    // Dot segments go before the prefix test: /data/extract/../a.png becomes /data/a.png and is
    // refused.
    const QString cleaned = QDir::cleanPath(path);
    if (isInside(cleaned, FileHandler::extractDir) || isInside(cleaned, AssetFolder::root()))
        return cleaned;
    qCWarning(lcContent) << "Content image outside the content folders not shown:" << source;
    return QString();
}
