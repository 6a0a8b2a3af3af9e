#pragma once

// Small helpers for the user-database tests: the failure of a task, a user database over a
// temporary folder, and a second connection for looking at the file directly.

#include "await_task.h"
#include "model/json/json_fields.h"
#include "storage/database/db_connection.h"
#include "storage/database/user_database.h"
#include "storage/users/active_user_service.h"
#include "storage/users/default_profile_provider.h"
#include "support/async.h"
#include "support/errors.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace dbtest {

// The message of the failure of a task, or "" when it succeeded.
template <typename T>
QString failureOf(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const AppError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// A user database in a fresh temporary folder, installed as the process's DbConnection while it
// lives.
class TempUserDb
{
public:
    TempUserDb()
    {
        connection = std::make_unique<DbConnection>(dir.path());
        DbConnection::setInstance(connection.get());
    }
    ~TempUserDb()
    {
        DbConnection::setInstance(nullptr);
        connection.reset();
    }
    // Closes the database and opens a new connection over the same folder, as after a restart.
    void restart()
    {
        DbConnection::setInstance(nullptr);
        connection = std::make_unique<DbConnection>(dir.path());
        DbConnection::setInstance(connection.get());
    }
    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("drift_app.db")); }
    UserDatabase &db() { return connection->database(); }

    QTemporaryDir dir;
    std::unique_ptr<DbConnection> connection;
};

// Holds the worker of the installed user database from its making until release() (or its end):
// every statement asked meanwhile waits behind it, so a view that reads stays in its loading state
// while the test looks at it. Make it after the database and let it go before.
//     dbtest::HeldDatabase held;
//     QVERIFY(held.holding());
//     ... open the page, look at its loading state ...
//     held.release();
class HeldDatabase
{
public:
    HeldDatabase()
    {
        spawn(DbConnection::userDatabase().run([started = _started, gate = _gate](QSqlDatabase &) {
            started->release();
            gate->acquire();
        }));
        _holding = QTest::qWaitFor([this] { return _started->tryAcquire(); });
    }
    ~HeldDatabase() { release(); }
    HeldDatabase(const HeldDatabase &) = delete;
    HeldDatabase &operator=(const HeldDatabase &) = delete;

    // Whether the worker is held (it took up the holding job).
    bool holding() const { return _holding && !_released; }
    void release()
    {
        if (!_released) {
            _released = true;
            _gate->release();
        }
    }

private:
    std::shared_ptr<QSemaphore> _started = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> _gate = std::make_shared<QSemaphore>();
    bool _holding = false;
    bool _released = false;
};

// A connection of the test thread to a database file, closed when it goes.
class DirectConnection
{
public:
    explicit DirectConnection(const QString &path)
        : _name(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open test database");
    }
    ~DirectConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(_name, false); }

    // Runs one statement; fails the test's expectations loudly when it does not run.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery query(db());
        if (!query.prepare(sql))
            qFatal("prepare failed: %s (%s)", qPrintable(query.lastError().text()), qPrintable(sql));
        for (const QVariant &v : values)
            query.addBindValue(v);
        if (!query.exec())
            qFatal("exec failed: %s (%s)", qPrintable(query.lastError().text()), qPrintable(sql));
        return query;
    }
    // Runs a script of statements separated by ";" at line ends.
    void script(const QString &text) const
    {
        for (const QString &statement : text.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
            if (!statement.trimmed().isEmpty())
                exec(statement.trimmed());
    }
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery query = exec(sql, values);
        return query.next() ? query.value(0) : QVariant();
    }
    QStringList column(const QString &sql, int index = 0) const
    {
        QSqlQuery query = exec(sql);
        QStringList out;
        while (query.next())
            out << (query.value(index).isNull() ? QStringLiteral("<null>") : query.value(index).toString());
        return out;
    }

private:
    QString _name;
};

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A profile service stand-in for the upgrade's fallback.
class FixedProfileProvider final : public DefaultProfileProvider
{
public:
    explicit FixedProfileProvider(std::optional<QString> id)
        : _id(std::move(id))
    {
        DefaultProfileProvider::setInstance(this);
    }
    ~FixedProfileProvider() override { DefaultProfileProvider::setInstance(nullptr); }
    QCoro::Task<std::optional<QString>> ensureDefaultProfile() override
    {
        ++calls;
        co_return _id;
    }
    int calls = 0;

private:
    std::optional<QString> _id;
};

}
