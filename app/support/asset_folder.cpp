/*
 * Turns asset paths into file paths below the root of the folder in force, judging them by their
 * text alone.
 */
#include "asset_folder.h"

#include <QCoreApplication>
#include <QDir>

const AssetFolder &AssetFolder::processDefault()
{
    // Worked out once, at the first call, which needs the QCoreApplication to exist.
    static const AssetFolder folder(QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
    return folder;
}

QString AssetFolder::filePath(const QString &assetPath)
{
    if (assetPath.isEmpty() || QDir::isAbsolutePath(assetPath) || assetPath.contains(QLatin1Char('\\')))
        return QString();
    // Cleaning resolves inner steps before the check: "a/../../b" becomes "../b" and is refused,
    // "a/../b" becomes "b".
    const QString cleaned = QDir::cleanPath(assetPath);
    if (cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../"))
        || cleaned.startsWith(QLatin1Char('/')))
        return QString();
    return root() + QLatin1Char('/') + cleaned;
}
