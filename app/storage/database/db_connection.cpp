#include "db_connection.h"

#include <QDir>
#include <QStandardPaths>

namespace {
DbConnection *current = nullptr;
}

DbConnection::DbConnection(QString supportFolder)
    : _supportFolder(std::move(supportFolder))
{
}

DbConnection::~DbConnection() = default;

DbConnection &DbConnection::instance()
{
    if (current)
        return *current;
    static DbConnection processDefault;
    return processDefault;
}

void DbConnection::setInstance(DbConnection *connection)
{
    current = connection;
}

DriftDbService &DbConnection::driftDatabase()
{
    if (!_database)
        _database = constructDb();
    return *_database;
}

QString DbConnection::_getMainDb() const
{
    const QString folder = _supportFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        : _supportFolder;
    return QDir(folder).filePath(QStringLiteral("drift_app.db"));
}

std::unique_ptr<DriftDbService> DbConnection::constructDb() const
{
    return std::make_unique<DriftDbService>(_getMainDb());
}
