#pragma once

#include "support/replaceable.h"

#include <QString>

// The program's asset folder: "data" beside the program, which holds the "assets/..." tree
// (catalogue, built-in content, word lists, logos). A program that stands elsewhere (a tool, a
// test) installs a folder of its own: `const AssetFolder assets(path); AssetFolder::setInstance(&assets);`
class AssetFolder : public Replaceable<const AssetFolder>
{
public:
    explicit AssetFolder(QString root)
        : _root(std::move(root))
    {
    }

    // The folder that asset paths are relative to.
    static QString root() { return instance()._root; }

    // The file of an asset path such as "assets/json/all_packages.json". Empty when the path is
    // empty, absolute or climbs out of the asset folder ("..").
    static QString filePath(const QString &assetPath);

private:
    friend Replaceable<const AssetFolder>;
    static const AssetFolder &processDefault();

    QString _root;
};
