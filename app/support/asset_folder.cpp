#include "asset_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>

namespace {
QMutex rootLock;
QString rootOverride;
} // namespace

QString AssetFolder::root()
{
    {
        const QMutexLocker locker(&rootLock);
        if (!rootOverride.isEmpty())
            return rootOverride;
    }
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data");
}

void AssetFolder::setRoot(const QString &root)
{
    const QMutexLocker locker(&rootLock);
    rootOverride = root;
}

QString AssetFolder::filePath(const QString &assetPath)
{
    if (assetPath.isEmpty() || QDir::isAbsolutePath(assetPath) || assetPath.contains(QLatin1Char('\\')))
        return QString();
    const QString cleaned = QDir::cleanPath(assetPath);
    if (cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../"))
        || cleaned.startsWith(QLatin1Char('/')))
        return QString();
    return root() + QLatin1Char('/') + cleaned;
}
