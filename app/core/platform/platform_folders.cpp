#include "platform_folders.h"

#include "storage/packages/edition_folder.h"
#include "support/data_root.h"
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
    const QString root = DataRoot::path();
    if (root.isEmpty())
        return true;
    const QString documentsFolder = DataRoot::documentsFolder(root);
    if (!QDir().mkpath(documentsFolder) || !DataRoot::applyXdgFolders(root))
        return false;
    // The platform reads the documents folder from the user-dirs file of the configuration folder.
    QFile userDirs(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"));
    if (!OwnFiles::openForWriting(userDirs, QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    userDirs.write("XDG_DOCUMENTS_DIR=\"" + documentsFolder.toUtf8() + "\"\n");
    userDirs.close();
    return true;
}
