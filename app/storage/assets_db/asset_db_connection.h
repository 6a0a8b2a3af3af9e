#pragma once

#include "asset_database.h"
#include "support/replaceable.h"

#include <QString>

#include <memory>

// The process-wide holder of the built-in content database. The readers reach the database
// through AssetDbConnection::instance().database() on every call and keep nothing.
class AssetDbConnection : public Replaceable<AssetDbConnection>
{
    friend Replaceable<AssetDbConnection>;
    // What instance() gives while nothing is installed.
    static AssetDbConnection &processDefault();

public:
    // supportFolder: the application-support folder that holds "mydatabase.db"; empty means the
    // platform's application data folder.
    explicit AssetDbConnection(QString supportFolder = {});
    ~AssetDbConnection();

    // Built at the first call, then kept; making it touches no file.
    AssetDatabase &database();
    // Closes the database when it was made. The process default closes itself when the
    // application quits.
    void close();

    // The asset the database is copied from, relative to the asset folder.
    static QString assetPath();
    QString filePath() const;

private:
    std::unique_ptr<AssetDatabase> constructAssetDb() const;

    QString _supportFolder;
    std::unique_ptr<AssetDatabase> _assetDatabase;
};
