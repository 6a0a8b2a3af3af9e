#include "platform_folders.h"

#include "storage/packages/edition_folder.h"
#include "support/own_files.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString PlatformFolders::documents()
{
    return QDir::fromNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString PlatformFolders::applicationSupport()
{
    return QDir::fromNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString PlatformFolders::editionFolder()
{
    // The same folder as the key-value store's, with the display name made safe as a folder name.
    return QDir::fromNativeSeparators(EditionFolder::folder());
}

bool PlatformFolders::applyDataRoot()
{
    const QString rootText = qEnvironmentVariable("BP_DATA_ROOT").trimmed();
    if (rootText.isEmpty())
        return true;
    const QString root = QDir::fromNativeSeparators(QDir(rootText).absolutePath());
    const QString documentsFolder = root + QStringLiteral("/documents");
    const QString dataFolder = root + QStringLiteral("/appdata");
    const QString configFolder = root + QStringLiteral("/config");
    const QString cacheFolder = root + QStringLiteral("/cache");
    const QString stateFolder = root + QStringLiteral("/state");
    for (const QString &folder : { documentsFolder, dataFolder, configFolder, cacheFolder, stateFolder }) {
        if (!QDir().mkpath(folder))
            return false;
    }
    // The platform reads the documents folder from the user-dirs file of the configuration folder.
    QFile userDirs(configFolder + QStringLiteral("/user-dirs.dirs"));
    if (!OwnFiles::openForWriting(userDirs, QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    userDirs.write("XDG_DOCUMENTS_DIR=\"" + documentsFolder.toUtf8() + "\"\n");
    userDirs.close();
    qputenv("XDG_DATA_HOME", dataFolder.toUtf8());
    qputenv("XDG_CONFIG_HOME", configFolder.toUtf8());
    // What the libraries keep between starts: Qt's and the graphics driver's compiled shaders, the
    // font cache.
    qputenv("XDG_CACHE_HOME", cacheFolder.toUtf8());
    qputenv("XDG_STATE_HOME", stateFolder.toUtf8());
    return true;
}
