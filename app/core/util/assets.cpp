/*
 * Turns asset paths into file URLs and checks whether assets and QML views exist, looking in the
 * program's resources and the asset folder.
 */
#include "assets.h"

#include "support/asset_folder.h"

#include <QDir>
#include <QFile>

QUrl Assets::assetUrl(const QString &path)
{
    const QString file = AssetFolder::filePath(path);
    return file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file);
}

bool Assets::viewExists(const QUrl &url)
{
    // A resource "qrc:/a/b.qml" is opened as ":/a/b.qml", hence the colon before the path.
    return url.scheme() == QLatin1String("qrc") && QFile::exists(QLatin1Char(':') + url.path());
}

bool Assets::textAssetExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Assets ship as resources of the program or in the folder beside it.
    QStringList candidates { path };
    // Absolute and ":" paths are already complete, so they are tried only as given.
    if (!path.startsWith(QLatin1Char(':')) && QDir::isRelativePath(path)) {
        candidates << QStringLiteral(":/") + path;
        const QString inAssetFolder = AssetFolder::filePath(path);
        if (!inAssetFolder.isEmpty())
            candidates << inAssetFolder;
    }
    for (const QString &candidate : candidates) {
        QFile file(candidate);
        // Opening the file proves that it can be read, which mere existence would not.
        if (file.open(QIODevice::ReadOnly))
            return true;
    }
    return false;
}
