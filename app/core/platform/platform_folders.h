#pragma once

#include <QString>

// The application's folders on this machine. Every path uses "/" as the separator.
class PlatformFolders
{
public:
    // The user's documents folder.
    static QString documents();
    // The application-support (application data) folder.
    static QString applicationSupport();
    // The edition folder: documents() + "/" + the edition's display name (safe as a folder name).
    // It holds the boxes, the extracted content, the error log and the centre logo. Not created
    // here.
    static QString editionFolder();

    // When the environment variable BP_DATA_ROOT names a folder, the platform's documents,
    // application-data, configuration, cache and state folders are moved below it
    // ("<root>/documents", "<root>/appdata", "<root>/config", "<root>/cache", "<root>/state") for
    // this process, so tests and smoke runs never write into the real home folder. Every later query of
    // the standard locations, here and anywhere else in the process, sees the moved folders. Does
    // nothing when the variable is unset or empty. Returns false when the folders cannot be made.
    static bool applyDataRoot();
};
