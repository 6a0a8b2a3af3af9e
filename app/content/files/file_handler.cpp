/*
 * Works out where content sits on disk and turns ids and entry names into paths below those
 * folders. The two coroutines find a base folder, create it and cache its path in the instance,
 * while the static builders only join text and touch no disk. Those builders read extractDir and
 * zipDir, not the instance's caches, so both statics must be set before the first call: while they
 * are empty, a path for exam content 7 starts at the root as "/7/".
 */
#include "file_handler.h"

#include "storage/packages/edition_folder.h"

#include "support/errors.h"

#include <QDir>
#include <QStandardPaths>
#include <qcoro/qcorotask.h>

QString FileHandler::extractDir;
QString FileHandler::zipDir;

namespace {

QString platformFolder(QStandardPaths::StandardLocation location, const char *what)
{
    const QString folder = QStandardPaths::writableLocation(location);
    if (folder.isEmpty())
        throw AppError(QStringLiteral("The %1 folder is not available").arg(QLatin1String(what)));
    return QDir::fromNativeSeparators(folder);
}

void ensureFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw AppError(QStringLiteral("The folder %1 could not be created").arg(path));
}

} // namespace

FileHandler &FileHandler::processDefault()
{
    static FileHandler handler;
    return handler;
}

QCoro::Task<QString> FileHandler::getZipDir()
{
    if (!_zipDir.isEmpty())
        co_return QString(_zipDir); // a copy: co_return of a member would move from it
    const QString path =
        platformFolder(QStandardPaths::AppDataLocation, "application-support") + QStringLiteral("/content");
    ensureFolder(path);
    // Cached only after the folder exists: when ensureFolder throws, the member stays empty and
    // the next call tries again.
    _zipDir = path;
    co_return path;
}

QCoro::Task<QString> FileHandler::getExtractDir()
{
    if (!_extractDir.isEmpty())
        co_return QString(_extractDir);
    // The edition folder, named as for the boxes and the error log (the display name made safe
    // as a folder name).
    platformFolder(QStandardPaths::DocumentsLocation, "documents");
    // The lookup just above is made only for its throw when there is no documents folder; the path
    // itself comes from EditionFolder.
    const QString path = QDir::fromNativeSeparators(EditionFolder::folder()) + QStringLiteral("/content");
    ensureFolder(path);
    _extractDir = path;
    co_return path;
}

QString FileHandler::getCourseContentDir(qint64 examContentId)
{
    return extractDir + QLatin1Char('/') + QString::number(examContentId) + QLatin1Char('/');
}

QString FileHandler::getCourseZipFile(qint64 examContentId, qint64 courseId)
{
    return zipDir + QLatin1Char('/') + QString::number(examContentId) + QLatin1Char('/') + QString::number(courseId)
        + QStringLiteral(".zip");
}

QString FileHandler::confinedPath(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':'))
        || name.startsWith(QLatin1Char('/')))
        return QString();
    // Cleaning comes before the ".." test so that inner steps are resolved first: "a/../b.png"
    // becomes "b.png" and passes, "a/../../b.png" becomes "../b.png" and is refused.
    const QString cleaned = QDir::cleanPath(name);
    if (cleaned == QLatin1String(".") || cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../")))
        return QString();
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + cleaned;
}
