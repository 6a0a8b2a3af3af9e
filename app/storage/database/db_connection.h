#pragma once

#include "drift_db_service.h"

#include <QString>

#include <memory>

// The process-wide holder of the one user database. Every store reaches the database through
// DbConnection::instance().driftDatabase() for each operation and keeps no reference of its own.
class DbConnection
{
public:
    // supportFolder: the application-support folder that holds "drift_app.db"; empty means the
    // platform's application data folder.
    explicit DbConnection(QString supportFolder = {});
    ~DbConnection();

    static DbConnection &instance();
    // Installs a replacement (owned by the caller, e.g. over a temporary folder in tests);
    // nullptr restores the process default.
    static void setInstance(DbConnection *connection);

    // Built at the first call, then kept; making it opens nothing.
    DriftDbService &driftDatabase();
    // Closes the database when it was made. The process default closes itself when the
    // application quits.
    void close();

    // The path of the database file.
    QString _getMainDb() const;

private:
    std::unique_ptr<DriftDbService> constructDb() const;

    QString _supportFolder;
    std::unique_ptr<DriftDbService> _database;
};
