#include "asset_db_connection.h"

#include "model/json/json_fields.h"
#include "support/asset_folder.h"

#include <QDir>
#include <QStandardPaths>

AssetDbConnection::AssetDbConnection(QString supportFolder)
    : _supportFolder(std::move(supportFolder))
{
}

AssetDbConnection::~AssetDbConnection() = default;

AssetDbConnection &AssetDbConnection::processDefault()
{
    static AssetDbConnection connection;
    return connection;
}

AssetDriftDbService &AssetDbConnection::database()
{
    if (!_assetDriftDbService)
        _assetDriftDbService = constructAssetDb();
    return *_assetDriftDbService;
}

QString AssetDbConnection::assetPath()
{
    return QStringLiteral("assets/content/tutorella.crypt.db");
}

QString AssetDbConnection::filePath() const
{
    const QString folder = _supportFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        : _supportFolder;
    return QDir(folder).filePath(QStringLiteral("mydatabase.db"));
}

std::unique_ptr<AssetDriftDbService> AssetDbConnection::constructAssetDb() const
{
    return std::make_unique<AssetDriftDbService>(filePath(), AssetFolder::filePath(assetPath()));
}
