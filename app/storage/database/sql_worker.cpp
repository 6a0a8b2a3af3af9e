/*
 * Keeps one SQLite connection on a private thread, because Qt allows a connection to be used only
 * from the thread that created it. The context object lives on that thread, so calls queued to it
 * run in its event loop in posting order. The first job opens the connection, and close queues the
 * teardown behind the waiting jobs.
 */
#include "sql_worker.h"

#include "model/json/json_fields.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include <atomic>

namespace {
// Qt's connection names are process-wide, so the counter gives each worker its own.
std::atomic<int> connectionCounter { 0 };
}

SqlWorker::SqlWorker(QString filePath)
    : _filePath(std::move(filePath))
    , _connectionName(QStringLiteral("sql-worker-%1").arg(++connectionCounter))
    , _context(new QObject)
{
    _thread.setObjectName(_connectionName);
    _context->moveToThread(&_thread);
    _thread.start();
}

SqlWorker::~SqlWorker()
{
    close();
    // Deleted only after close has waited for the thread, since queued calls are delivered to this
    // object until then.
    delete _context;
}

void SqlWorker::close()
{
    if (_closed)
        return;
    // Set before the teardown is queued, so that submit refuses jobs that would land behind it.
    _closed = true;
    // Jobs already queued still run; then the connection is closed and the thread ends.
    const QString name = _connectionName;
    QMetaObject::invokeMethod(
        _context,
        [name] {
            {
                // The inner block destroys this handle before removeDatabase, which expects no
                // copy of the connection to be in use. Passing false avoids opening a database
                // just to close it.
                QSqlDatabase db = QSqlDatabase::database(name, false);
                if (db.isValid())
                    db.close();
            }
            if (QSqlDatabase::contains(name))
                QSqlDatabase::removeDatabase(name);
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    // Call this from another thread, as the worker cannot wait for its own end.
    _thread.wait();
}

std::exception_ptr SqlWorker::closedError()
{
    return std::make_exception_ptr(
        DatabaseError(QStringLiteral("The database is closed: the application is quitting.")));
}

bool SqlWorker::isWorkerThread() const
{
    return QThread::currentThread() == &_thread;
}

void SqlWorker::post(std::function<void()> task)
{
    QMetaObject::invokeMethod(_context, std::move(task), Qt::QueuedConnection);
}

QSqlDatabase SqlWorker::connection()
{
    if (_openFailure)
        std::rethrow_exception(_openFailure);
    if (_opened)
        return QSqlDatabase::database(_connectionName, false);
    try {
        const QFileInfo info(_filePath);
        if (!QDir().mkpath(info.absolutePath()))
            throw DatabaseError(QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connectionName);
        db.setDatabaseName(_filePath);
        if (!db.open())
            throw DatabaseError(QStringLiteral("Cannot open %1: %2").arg(_filePath, db.lastError().text()));
        _opened = true;
        return db;
    } catch (...) {
        _openFailure = std::current_exception();
        throw;
    }
}

void SqlWorker::beginTransaction(QSqlDatabase &db)
{
    if (!db.transaction())
        throw DatabaseError(QStringLiteral("Cannot begin a transaction: %1").arg(db.lastError().text()));
}

void SqlWorker::commitTransaction(QSqlDatabase &db)
{
    // submitTransaction calls this inside its try block, so a failed commit is followed by a
    // rollback.
    if (!db.commit())
        throw DatabaseError(QStringLiteral("Cannot commit a transaction: %1").arg(db.lastError().text()));
}
