#pragma once

#include <QDir>
#include <QString>

// The data root (the environment variable BP_DATA_ROOT): the folder below which a start keeps
// everything it writes, so that tests and smoke runs never write into the real home folder. Qt
// Core only, so that the host applies the XDG folders before it opens the window system (the
// graphics driver and the font library read them as they start), and the application library
// (PlatformFolders::applyDataRoot) the same for a start without the host.
namespace DataRoot {

// BP_DATA_ROOT trimmed, made absolute and clean; empty when the variable is unset or empty.
inline QString path()
{
    const QString root = qEnvironmentVariable("BP_DATA_ROOT").trimmed();
    return root.isEmpty() ? QString() : QDir::fromNativeSeparators(QDir(root).absolutePath());
}

// The documents folder below the root.
inline QString documentsFolder(const QString &root)
{
    return root + QStringLiteral("/documents");
}

// Makes the root's data, configuration, cache and state folders and points the XDG variables of
// this process at them, over any the process was started with. What the libraries keep between
// starts goes to the cache folder: Qt's and the graphics driver's compiled shaders, the font
// cache. False when a folder cannot be made.
inline bool applyXdgFolders(const QString &root)
{
    static constexpr struct
    {
        const char *variable;
        const char *folder;
    } kFolders[] = {
        { "XDG_DATA_HOME", "/appdata" },
        { "XDG_CONFIG_HOME", "/config" },
        { "XDG_CACHE_HOME", "/cache" },
        { "XDG_STATE_HOME", "/state" },
    };
    for (const auto &[variable, folder] : kFolders) {
        if (!QDir().mkpath(root + QLatin1String(folder)))
            return false;
    }
    for (const auto &[variable, folder] : kFolders)
        qputenv(variable, (root + QLatin1String(folder)).toUtf8());
    return true;
}

}
