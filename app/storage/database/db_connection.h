#pragma once

#include "user_database.h"
#include "support/replaceable.h"

#include <QString>

#include <memory>

// The process-wide holder of the one user database. Every store reaches the database through
// DbConnection::instance().database() for each operation and keeps no reference of its own.
class DbConnection : public Replaceable<DbConnection>
{
    friend Replaceable<DbConnection>;
    // What instance() gives while nothing is installed.
    static DbConnection &processDefault();

public:
    // supportFolder: the application-support folder that holds "drift_app.db"; empty means the
    // platform's application data folder.
    explicit DbConnection(QString supportFolder = {});
    ~DbConnection();

    // Built at the first call, then kept; making it opens nothing.
    UserDatabase &database();
    // The user database of the current connection: instance().database().
    static UserDatabase &userDatabase() { return instance().database(); }
    // Closes the database when it was made. The process default closes itself when the
    // application quits.
    void close();

    // The path of the database file.
    QString databasePath() const;

private:
    std::unique_ptr<UserDatabase> constructDb() const;

    QString _supportFolder;
    std::unique_ptr<UserDatabase> _database;
};
