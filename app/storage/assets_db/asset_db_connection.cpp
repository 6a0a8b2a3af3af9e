#include "asset_db_connection.h"

#include "model/json/json_fields.h"
#include "support/asset_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

AssetDbConnection::AssetDbConnection(QString supportFolder)
    : _supportFolder(std::move(supportFolder))
{
}

AssetDbConnection::~AssetDbConnection() = default;

AssetDbConnection &AssetDbConnection::processDefault()
{
    // Closed when the application quits, or at the latest when the application object goes (a
    // program that never runs its event loop, such as a test): its worker thread cannot be waited
    // for during static destruction, and the process would never end.
    static AssetDbConnection *const connection = [] {
        static AssetDbConnection made;
        if (auto *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [] { made.close(); });
        qAddPostRoutine([] { made.close(); });
        return &made;
    }();
    return *connection;
}

void AssetDbConnection::close()
{
    if (_assetDatabase)
        _assetDatabase->close();
}

AssetDatabase &AssetDbConnection::database()
{
    if (!_assetDatabase)
        _assetDatabase = constructAssetDb();
    return *_assetDatabase;
}

QString AssetDbConnection::assetPath()
{
    return QStringLiteral("assets/content/tutorella.crypt.db");
}

QString AssetDbConnection::filePath() const
{
    const QString folder =
        _supportFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : _supportFolder;
    return QDir(folder).filePath(QStringLiteral("mydatabase.db"));
}

std::unique_ptr<AssetDatabase> AssetDbConnection::constructAssetDb() const
{
    return std::make_unique<AssetDatabase>(filePath(), AssetFolder::filePath(assetPath()));
}
