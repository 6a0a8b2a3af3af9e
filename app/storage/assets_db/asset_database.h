#pragma once

#include "storage/database/lazy_opening.h"
#include "storage/database/sql_worker.h"

#include <QByteArray>
#include <QFuture>
#include <QSqlDatabase>
#include <QString>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorofwd.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// The built-in content database: a read-only copy "mydatabase.db" of the asset shipped with the
// program, opened at the first query on its own worker thread. Opening:
//  1. copies the asset to the file when the file is missing, or when the asset differs from the
//     one the file was copied from (the asset's SHA-256 is kept beside the copy);
//  2. opens the file; a file that SQLite cannot read is replaced by the asset once;
//  3. version step: version 0 gets the seven tables and version 1 in one transaction, version 1
//     is used as it is, any other version fails.
// A failed opening is kept: every later query of the run fails with the same error.
class AssetDatabase : public LazyOpening
{
public:
    static constexpr int schemaVersion = 1;

    // Touches no file.
    AssetDatabase(QString filePath, QString assetFilePath);

    const QString &filePath() const { return _filePath; }
    // Closes the file and ends the worker thread (see SqlWorker::close).
    void close()
    {
        if (_worker)
            _worker->close();
    }
    // The file beside the copy that holds the SHA-256 of the asset it was copied from.
    QString assetHashPath() const { return _filePath + QStringLiteral(".asset-sha256"); }

    // Runs job(QSqlDatabase &) on the worker once the database is open.
    template <typename F>
    auto run(F job) -> QCoro::Task<std::invoke_result_t<F, QSqlDatabase &>>
    {
        co_await ensureOpen();
        using R = std::invoke_result_t<F, QSqlDatabase &>;
        QFuture<R> future = _worker->submit(std::move(job));
        if constexpr (std::is_void_v<R>) {
            co_await future;
        } else {
            R result = co_await future;
            co_return result;
        }
    }

private:
    QCoro::Task<void> _open() override;
    // Copies the asset when needed (step 1); gives the file's path.
    QString _getPathForContent(const QByteArray &asset) const;
    void _writeCopy(const QByteArray &asset, const QByteArray &assetHash) const;
    QByteArray _readAsset() const;
    // The stored version, read on a fresh worker over the file.
    QCoro::Task<int> _readVersion();

    QString _filePath;
    QString _assetFilePath;
    std::unique_ptr<SqlWorker> _worker;
};
