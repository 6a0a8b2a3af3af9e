#pragma once

#include <QString>

// The program's asset folder: "data" beside the program, which holds the "assets/..." tree
// (catalogue, built-in content, word lists, logos). Tests point it at a folder of their own.
class AssetFolder
{
public:
    // The folder that asset paths are relative to.
    static QString root();
    // Points the asset folder elsewhere; an empty text restores the default.
    static void setRoot(const QString &root);

    // The file of an asset path such as "assets/json/all_packages.json". Empty when the path is
    // empty, absolute or climbs out of the asset folder ("..").
    static QString filePath(const QString &assetPath);
};
