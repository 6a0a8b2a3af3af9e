#pragma once

#include "support/errors.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QSqlDatabase>
#include <QString>
#include <QThread>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

// One background thread that owns the one SQLite connection of a database file. The file is
// opened at the first job (folder and file created when missing); a failed opening is kept and
// every later job fails with the same error. Jobs are closures run on the worker, one at a time,
// in the order they were submitted; each yields a future that is awaited on the caller's thread.
class SqlWorker
{
public:
    explicit SqlWorker(QString filePath);
    ~SqlWorker();
    SqlWorker(const SqlWorker &) = delete;
    SqlWorker &operator=(const SqlWorker &) = delete;

    const QString &filePath() const { return _filePath; }

    // Runs job(QSqlDatabase &) on the worker.
    template <typename F>
    auto submit(F job) -> QFuture<std::invoke_result_t<F, QSqlDatabase &>>
    {
        using R = std::invoke_result_t<F, QSqlDatabase &>;
        auto promise = std::make_shared<QPromise<R>>();
        QFuture<R> future = promise->future();
        if (isClosed()) {
            promise->start();
            promise->setException(closedError());
            promise->finish();
            return future;
        }
        post([this, promise, job = std::move(job)]() mutable {
            promise->start();
            try {
                QSqlDatabase db = connection();
                if constexpr (std::is_void_v<R>)
                    job(db);
                else
                    promise->addResult(job(db));
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return future;
    }

    // Runs job(QSqlDatabase &) on the worker inside one transaction: committed when the job
    // returns, rolled back when it throws (the error then reaches the caller).
    template <typename F>
    auto submitTransaction(F job) -> QFuture<std::invoke_result_t<F, QSqlDatabase &>>
    {
        using R = std::invoke_result_t<F, QSqlDatabase &>;
        return submit([job = std::move(job)](QSqlDatabase &db) mutable -> R {
            beginTransaction(db);
            try {
                if constexpr (std::is_void_v<R>) {
                    job(db);
                    commitTransaction(db);
                } else {
                    R result = job(db);
                    commitTransaction(db);
                    return result;
                }
            } catch (...) {
                db.rollback();
                throw;
            }
        });
    }

    // True when the calling thread is this worker's thread.
    bool isWorkerThread() const;

    // Lets the jobs already queued run, closes the connection and ends the thread; waits for
    // that. Later jobs fail with a DatabaseError at once. Called when the application quits (a
    // process-wide database must not wait for its thread during static destruction, when that
    // thread can no longer be served); the destructor closes a worker still open.
    void close();
    bool isClosed() const { return _closed; }

private:
    static std::exception_ptr closedError();
    void post(std::function<void()> task);
    // Worker side: the open connection, opened at the first call.
    QSqlDatabase connection();
    static void beginTransaction(QSqlDatabase &db);
    static void commitTransaction(QSqlDatabase &db);

    QString _filePath;
    QString _connectionName;
    QThread _thread;
    QObject *_context;
    bool _closed = false;
    // Worker-side state.
    bool _opened = false;
    std::exception_ptr _openFailure;
};
