#pragma once

#include "lazy_opening.h"
#include "sql_worker.h"
#include "user_db_schema.h"

#include <QFuture>
#include <QSqlDatabase>
#include <QString>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorofwd.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// The user database "drift_app.db": one SQLite file shared by all local profiles, opened on its
// own worker thread at the first statement. Opening reads the schema version and creates or
// upgrades the file to version 7 inside one transaction together with the version write, so a
// failure leaves the file as it was. A file newer than version 7 is refused untouched. A failed
// opening is kept: every later statement of the run fails with the same error.
class UserDatabase : public LazyOpening
{
public:
    static constexpr int schemaVersion = UserDbSchema::version;

    // Opens nothing: the file is touched by the first statement.
    explicit UserDatabase(QString filePath);

    const QString &filePath() const { return _worker.filePath(); }
    // Closes the file and ends the worker thread (see SqlWorker::close).
    void close() { _worker.close(); }

    // Runs job(QSqlDatabase &) on the worker once the database is open.
    template <typename F>
    auto run(F job) -> QCoro::Task<std::invoke_result_t<F, QSqlDatabase &>>
    {
        co_await ensureOpen();
        using R = std::invoke_result_t<F, QSqlDatabase &>;
        QFuture<R> future = _worker.submit(std::move(job));
        if constexpr (std::is_void_v<R>) {
            co_await future;
        } else {
            R result = co_await future;
            co_return result;
        }
    }

    // Like run, inside one transaction (rolled back when the job throws).
    template <typename F>
    auto transaction(F job) -> QCoro::Task<std::invoke_result_t<F, QSqlDatabase &>>
    {
        co_await ensureOpen();
        using R = std::invoke_result_t<F, QSqlDatabase &>;
        QFuture<R> future = _worker.submitTransaction(std::move(job));
        if constexpr (std::is_void_v<R>) {
            co_await future;
        } else {
            R result = co_await future;
            co_return result;
        }
    }

private:
    QCoro::Task<void> _open() override;
    QCoro::Task<QString> _resolveMigrationUserId();

    static void _create(QSqlDatabase &db);
    static void _upgrade(QSqlDatabase &db, int from, const QString &migrationUserId);
    static void _createUserOwnershipIndexes(QSqlDatabase &db);
    static void _backfillLocalUserIds(QSqlDatabase &db, const QString &migrationUserId);

    SqlWorker _worker;
};
