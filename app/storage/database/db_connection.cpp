#include "db_connection.h"

#include <QCoreApplication>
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
    // Closed when the application quits: its worker thread cannot be waited for during static
    // destruction, and the process would never end.
    static DbConnection *const processDefault = [] {
        static DbConnection connection;
        if (auto *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [] { connection.close(); });
        return &connection;
    }();
    return *processDefault;
}

void DbConnection::close()
{
    if (_database)
        _database->close();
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
