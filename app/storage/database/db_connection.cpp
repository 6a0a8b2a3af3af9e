#include "db_connection.h"

#include "model/json/json_fields.h"
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

DbConnection::DbConnection(QString supportFolder)
    : _supportFolder(std::move(supportFolder))
{
}

DbConnection::~DbConnection() = default;

DbConnection &DbConnection::processDefault()
{
    // Closed when the application quits, or at the latest when the application object goes (a
    // program that never runs its event loop, such as a test): its worker thread cannot be waited
    // for during static destruction, and the process would never end.
    static DbConnection *const connection = [] {
        static DbConnection made;
        if (auto *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [] { made.close(); });
        qAddPostRoutine([] { made.close(); });
        return &made;
    }();
    return *connection;
}

void DbConnection::close()
{
    if (_database)
        _database->close();
}

UserDatabase &DbConnection::database()
{
    if (!_database)
        _database = constructDb();
    return *_database;
}

QString DbConnection::databasePath() const
{
    const QString folder =
        _supportFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : _supportFolder;
    return QDir(folder).filePath(QStringLiteral("drift_app.db"));
}

std::unique_ptr<UserDatabase> DbConnection::constructDb() const
{
    return std::make_unique<UserDatabase>(databasePath());
}
