#pragma once

#include "support/asset_folder.h"

#include <QString>

#include <deque>

// Points the program's asset folder at root for the rest of the test, or until the next call;
// an empty root gives the program's own folder back. Every folder installed stays alive to the
// end of the process, as a worker thread may still be reading the one before.
inline void useAssetFolder(const QString &root)
{
    static std::deque<AssetFolder> folders;
    if (root.isEmpty()) {
        AssetFolder::setInstance(nullptr);
        return;
    }
    AssetFolder::setInstance(&folders.emplace_back(root));
}
