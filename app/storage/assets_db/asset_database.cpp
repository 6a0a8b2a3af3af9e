/*
 * Brings the copy of the built-in content in line with the shipped asset, then opens it and checks
 * its version. _open reads the whole asset into memory first, so an unreadable or empty asset
 * fails the opening even when a usable copy exists. The copy is settled before a worker is made
 * over it, and the same bytes serve again if that worker cannot read the version. Failures of the
 * file steps leave as DatabaseError.
 */
#include "asset_database.h"

#include "asset_db_schema.h"
#include "model/json/json_fields.h"
#include "storage/database/sql_statement.h"
#include "storage/storage_log.h"
#include "support/async.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <qcoro/qcorotask.h>

namespace {

QByteArray sha256Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A file that cannot be opened and an empty file both give empty bytes; only ok tells them apart.
QByteArray fileBytes(const QString &path, bool *ok = nullptr)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? file.readAll() : QByteArray();
}

void writeWhole(const QString &path, const QByteArray &bytes)
{
    // QSaveFile puts the new content in place only at commit, so a failed write leaves the
    // previous file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw DatabaseError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

}

AssetDatabase::AssetDatabase(QString filePath, QString assetFilePath)
    : _filePath(std::move(filePath))
    , _assetFilePath(std::move(assetFilePath))
{
}

QByteArray AssetDatabase::_readAsset() const
{
    bool ok = false;
    const QByteArray asset = fileBytes(_assetFilePath, &ok);
    if (!ok || asset.isEmpty())
        throw DatabaseError(QStringLiteral("The built-in content asset %1 cannot be read").arg(_assetFilePath));
    return asset;
}

void AssetDatabase::_writeCopy(const QByteArray &asset, const QByteArray &assetHash) const
{
    if (!QDir().mkpath(QFileInfo(_filePath).absolutePath()))
        throw DatabaseError(QStringLiteral("Cannot create the folder of %1").arg(_filePath));
    // The copy goes first. If the run ends between the two writes, the old hash no longer matches
    // and the next opening copies again; the other order would mark an outdated copy as current.
    writeWhole(_filePath, asset);
    writeWhole(assetHashPath(), assetHash);
}

QString AssetDatabase::_getPathForContent(const QByteArray &asset) const
{
    const QByteArray assetHash = sha256Hex(asset);
    if (!QFile::exists(_filePath)) {
        _writeCopy(asset, assetHash);
        return _filePath;
    }
    bool known = false;
    const QByteArray copiedFrom = fileBytes(assetHashPath(), &known).trimmed();
    // Compares the noted origin, not the copy's own bytes: the version step can change the copy
    // without changing where it came from.
    if (known && copiedFrom == assetHash)
        return _filePath;
    if (!known && sha256Hex(fileBytes(_filePath)) == assetHash) {
        // A copy made before the hash was kept: identical to the asset, so only note its origin.
        writeWhole(assetHashPath(), assetHash);
        return _filePath;
    }
    qCInfo(lcStorage).noquote() << "built-in content: the shipped asset has changed; copying it again to" << _filePath;
    _writeCopy(asset, assetHash);
    return _filePath;
}

QCoro::Task<int> AssetDatabase::_readVersion()
{
    _worker = std::make_unique<SqlWorker>(_filePath);
    auto version = _worker->submit([](QSqlDatabase &db) {
        QSqlQuery query = runSql(db, QStringLiteral("PRAGMA user_version"));
        return query.next() ? query.value(0).toInt() : 0;
    });
    const int stored = co_await version;
    co_return stored;
}

QCoro::Task<> AssetDatabase::_open()
{
    const QByteArray asset = _readAsset();
    _getPathForContent(asset);

    int stored = 0;
    std::exception_ptr unreadable;
    try {
        stored = co_await _readVersion();
    } catch (const DatabaseError &) {
        // A coroutine cannot co_await inside a catch handler, so the error is kept and the
        // recovery runs after it.
        unreadable = std::current_exception();
    }
    if (unreadable) {
        // A damaged copy: replace it by the asset once.
        qCWarning(lcStorage).noquote() << "built-in content: cannot read" << _filePath << "("
                                       << describeException(unreadable) << "); copying the asset again";
        // Ends the worker over the damaged file before that file is replaced.
        _worker.reset();
        _writeCopy(asset, sha256Hex(asset));
        // Outside the try: a second failure ends the opening.
        stored = co_await _readVersion();
    }

    if (stored == schemaVersion)
        co_return;
    if (stored != 0)
        throw DatabaseError(QStringLiteral("The built-in content database has schema version %1; only version %2 "
                                           "is understood.")
                                .arg(stored)
                                .arg(schemaVersion));
    // The version is set together with the tables, so a failure part-way leaves 0 stored and not a
    // version 1 that lacks tables.
    auto create = _worker->submitTransaction([](QSqlDatabase &db) {
        for (const TableDef &table : AssetDbSchema::tables())
            runSql(db, table.createStatement());
        runSql(db, QStringLiteral("PRAGMA user_version = %1;").arg(schemaVersion));
    });
    co_await create;
}
