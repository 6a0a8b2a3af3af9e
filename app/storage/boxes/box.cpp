/*
 * Keeps key-value entries in memory and mirrors them to a SQLite file through a worker thread.
 * Opening runs openAndLoad() on that thread, which checks or creates the file and returns raw
 * rows; Box then decodes them into _entries, from which reads are answered. A write is encoded and
 * applied to _entries first, then queued with BoxFile::run(), whose future reports the outcome.
 * The thread's event queue keeps the writes in order, and closing relies on it too, as the close
 * is queued behind them.
 */
#include "box.h"

#include "model/json/json_fields.h"
#include "storage/storage_log.h"
#include "support/async.h"

#include <QAtomicInteger>
#include <QFile>
#include <QPromise>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <qcoro/qcorofuture.h>

#include <algorithm>

namespace {

// Name and version are stored in box_meta when a file is created and compared at later openings,
// so changing either one shuts out existing files.
const QString FormatName = QStringLiteral("brightpath-box");
const int FormatVersion = 1;

// SQLite result codes that mean the file is not a database we can read.
bool isUndecodable(const QSqlError &error)
{
    bool ok = false;
    // The mask reduces an extended result code to its primary one: 267 & 0xff is 11, so a more
    // specific corruption code counts as well. Text that is no number leaves ok false.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == 26 /* SQLITE_NOTADB */ || code == 11 /* SQLITE_CORRUPT */);
}

[[noreturn]] void fail(const QString &path, const QString &step, const QSqlError &error)
{
    const QString text = QStringLiteral("Box file %1: %2 failed: %3").arg(path, step, error.text());
    if (isUndecodable(error))
        throw BoxFormatError(text);
    throw DatabaseError(text);
}

QVariant keyVariant(const BoxKey &key)
{
    if (const qint64 *number = std::get_if<qint64>(&key))
        return QVariant::fromValue<qlonglong>(*number);
    return QVariant(std::get<QString>(key));
}

}

// The file side of a box: a SQLite connection that lives on the box's own thread. Every
// operation runs there, in the order it was asked for.
class BoxFile
{
public:
    using Rows = std::vector<std::pair<BoxKey, QByteArray>>;

    explicit BoxFile(QString path)
        : _path(std::move(path))
    {
        // Qt finds a connection by its name. The counter keeps the names apart even when two
        // BoxFile objects have the same path, for instance one closing while another opens.
        static QAtomicInteger<quint64> counter;
        _connection = QStringLiteral("box-%1-%2").arg(++counter).arg(_path);
        _thread.setObjectName(QStringLiteral("box"));
        _context.moveToThread(&_thread);
        _thread.start();
    }

    ~BoxFile() { stop(); }

    // Lets the work already queued finish, closes the file and ends the thread; nothing queued
    // later runs.
    void stop()
    {
        // Once the thread has ended, no event loop is left to answer, and the blocking call below
        // would wait forever.
        if (!_thread.isRunning())
            return;
        // Queued behind the earlier work and waited for, so that work is done when this returns.
        // The caller must be on another thread: the worker waiting for itself would deadlock.
        QMetaObject::invokeMethod(
            &_context, [this] { closeDatabase(); }, Qt::BlockingQueuedConnection);
        stopThread();
    }

    template <typename F>
    auto run(F work) -> QFuture<std::invoke_result_t<F>>
    {
        using R = std::invoke_result_t<F>;
        auto promise = std::make_shared<QPromise<R>>();
        QFuture<R> future = promise->future();
        promise->start();
        QMetaObject::invokeMethod(
            &_context,
            [promise, work = std::move(work)]() mutable {
                try {
                    if constexpr (std::is_void_v<R>)
                        work();
                    else
                        promise->addResult(work());
                } catch (...) {
                    // Must not escape into the thread's event loop; kept in the promise, it is
                    // thrown again where the future is awaited.
                    promise->setException(std::current_exception());
                }
                promise->finish();
            },
            Qt::QueuedConnection);
        return future;
    }

    void stopThread()
    {
        _thread.quit();
        _thread.wait();
    }

    // Worker side.
    Rows openAndLoad()
    {
        {
            // A connection may be used only in the thread that made it, so it is added here and
            // not in the constructor. The block destroys this handle before closeDatabase() can
            // remove the connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connection);
            db.setDatabaseName(_path);
            if (!db.open())
                fail(_path, QStringLiteral("opening"), db.lastError());
        }
        try {
            return prepareAndLoad();
        } catch (...) {
            closeDatabase();
            throw;
        }
    }

    // Inserts first, then deletes, in one transaction, so both take effect or neither does. A key
    // present in both lists would therefore end up deleted.
    void write(const Rows &upserts, const std::vector<BoxKey> &deletes)
    {
        QSqlDatabase db = QSqlDatabase::database(_connection, false);
        if (!db.transaction())
            fail(_path, QStringLiteral("starting a write"), db.lastError());
        try {
            QSqlQuery put(db);
            if (!upserts.empty()
                && !put.prepare(QStringLiteral("INSERT OR REPLACE INTO entries(key, value) VALUES(?, ?)")))
                fail(_path, QStringLiteral("preparing a write"), put.lastError());
            for (const auto &[key, bytes] : upserts) {
                put.bindValue(0, keyVariant(key));
                put.bindValue(1, bytes);
                if (!put.exec())
                    fail(_path, QStringLiteral("writing %1").arg(boxKeyText(key)), put.lastError());
            }
            QSqlQuery remove(db);
            if (!deletes.empty() && !remove.prepare(QStringLiteral("DELETE FROM entries WHERE key = ?")))
                fail(_path, QStringLiteral("preparing a delete"), remove.lastError());
            for (const BoxKey &key : deletes) {
                remove.bindValue(0, keyVariant(key));
                if (!remove.exec())
                    fail(_path, QStringLiteral("deleting %1").arg(boxKeyText(key)), remove.lastError());
            }
            if (!db.commit())
                fail(_path, QStringLiteral("committing a write"), db.lastError());
        } catch (...) {
            db.rollback();
            throw;
        }
    }

    void closeDatabase()
    {
        if (!QSqlDatabase::contains(_connection))
            return;
        {
            // The inner block destroys db before removeDatabase(), which expects no handle to be
            // in use.
            QSqlDatabase db = QSqlDatabase::database(_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(_connection);
    }

private:
    Rows prepareAndLoad()
    {
        QSqlDatabase db = QSqlDatabase::database(_connection, false);
        QSqlQuery query(db);
        // The first statement reads the file header: a foreign or damaged file fails here.
        if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
            fail(_path, QStringLiteral("reading"), query.lastError());
        QStringList tables;
        while (query.next())
            tables << query.value(0).toString();
        query.finish();

        if (tables.isEmpty()) {
            // A new file starts in its write-ahead mode: made under the rollback journal and then
            // converted, it would be written and synced twice over.
            if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
                fail(_path, QStringLiteral("setting up"), query.lastError());
            query.finish();
            // Tables and box_meta rows appear together. A creation cut off halfway leaves no
            // tables, so the next opening starts afresh instead of refusing a file without a
            // format.
            if (!db.transaction())
                fail(_path, QStringLiteral("creating"), db.lastError());
            // The key column declares no type, so SQLite keeps integers and texts as they come: 5
            // and "5" are two different keys.
            const QStringList statements {
                QStringLiteral("CREATE TABLE box_meta (name TEXT PRIMARY KEY NOT NULL, value NOT NULL)"),
                QStringLiteral("CREATE TABLE entries (key PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID"),
            };
            for (const QString &statement : statements) {
                if (!query.exec(statement)) {
                    db.rollback();
                    fail(_path, QStringLiteral("creating"), query.lastError());
                }
            }
            query.prepare(QStringLiteral("INSERT INTO box_meta(name, value) VALUES(?, ?)"));
            for (const auto &[name, value] :
                 { std::pair<QString, QVariant>(QStringLiteral("format"), FormatName),
                   std::pair<QString, QVariant>(QStringLiteral("version"), FormatVersion) }) {
                query.bindValue(0, name);
                query.bindValue(1, value);
                if (!query.exec()) {
                    db.rollback();
                    fail(_path, QStringLiteral("creating"), query.lastError());
                }
            }
            if (!db.commit())
                fail(_path, QStringLiteral("creating"), db.lastError());
        } else {
            // These defaults match no valid box, so a missing table, a failed query or an absent
            // row all end in the refusal below.
            QString format;
            int version = 0;
            if (tables.contains(QStringLiteral("box_meta")) && tables.contains(QStringLiteral("entries"))
                && query.exec(QStringLiteral("SELECT name, value FROM box_meta"))) {
                while (query.next()) {
                    if (query.value(0).toString() == QLatin1String("format"))
                        format = query.value(1).toString();
                    else if (query.value(0).toString() == QLatin1String("version"))
                        version = query.value(1).toInt();
                }
            }
            if (format != FormatName || version != FormatVersion)
                throw BoxFormatError(QStringLiteral("Box file %1 is not a box of this application.").arg(_path));
        }

        // Each write is one transaction that is on disk when its commit returns.
        if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL"))
            || !query.exec(QStringLiteral("PRAGMA synchronous = FULL")))
            fail(_path, QStringLiteral("setting up"), query.lastError());

        Rows rows;
        if (!query.exec(QStringLiteral("SELECT key, value FROM entries")))
            fail(_path, QStringLiteral("loading"), query.lastError());
        while (query.next()) {
            const QVariant key = query.value(0);
            BoxKey boxKey;
            if (key.typeId() == QMetaType::LongLong || key.typeId() == QMetaType::Int)
                boxKey = key.toLongLong();
            else if (key.typeId() == QMetaType::QString)
                boxKey = key.toString();
            else
                throw BoxFormatError(
                    QStringLiteral("Box file %1 holds a key that is neither an integer nor a text.").arg(_path));
            rows.emplace_back(std::move(boxKey), query.value(1).toByteArray());
        }
        return rows;
    }

    QString _path;
    QString _connection;
    QThread _thread;
    QObject _context;
};

void BoxTransition::stop()
{
    // Set even when the file is already gone. An opening that resumes after its thread was ended
    // sees the flag and fails, although its load may have succeeded.
    _stopped = true;
    if (const std::shared_ptr<BoxFile> file = _file.lock())
        file->stop();
}

QString BoxTransition::quittingMessage(const QString &name)
{
    return QStringLiteral("The box \"%1\" cannot be opened: the application is quitting.").arg(name);
}

Box::Box(QString name, QString path, const BoxTypeRegistry &types, std::shared_ptr<BoxFile> file)
    : _name(std::move(name))
    , _path(std::move(path))
    , _types(types)
    , _file(std::move(file))
{
}

Box::~Box()
{
    // BoxFile's destructor lets the queued writes finish before it closes the file.
}

QCoro::Task<std::shared_ptr<Box>> Box::open(QString name, QString path, const BoxTypeRegistry &types,
                                            std::shared_ptr<BoxTransition> opening)
{
    // Until the box exists this local pointer owns the file; opening refers to it weakly. An
    // exception on the way destroys it, and the destructor closes the file and ends the thread.
    auto file = std::make_shared<BoxFile>(path);
    if (opening)
        opening->_file = file;
    BoxFile *worker = file.get();
    const BoxFile::Rows rows = co_await worker->run([worker] { return worker->openAndLoad(); });
    // The file was read before its thread ended: no box comes of it.
    if (opening && opening->_stopped)
        throw StateError(BoxTransition::quittingMessage(name));

    // The constructor is private, so make_shared cannot reach it. A shared_ptr must own the box
    // before adopt() runs, as weak_from_this() is empty until then.
    std::shared_ptr<Box> box(new Box(std::move(name), std::move(path), types, std::move(file)));
    for (const auto &[key, bytes] : rows) {
        BoxValue value;
        try {
            value = BoxReader::decode(types, bytes);
        } catch (const BoxFormatError &error) {
            box->closeNow();
            throw BoxFormatError(
                QStringLiteral("Box \"%1\", key %2: %3").arg(box->_name, boxKeyText(key), error.message()));
        }
        box->adopt(value);
        box->_entries.emplace(key, std::move(value));
    }
    co_return box;
}

void Box::requireOpen() const
{
    if (!_open)
        throw StateError(QStringLiteral("The box \"%1\" is closed.").arg(_name));
}

// Gives a stored object its link back to this box, which does not keep the box alive. Only the
// value itself is looked at, not records inside a list or map; saveObject() searches at the same
// level.
void Box::adopt(const BoxValue &value)
{
    const auto *record = value.as<BoxValue::Record>();
    if (!record)
        return;
    if (const BoxAdapter *adapter = _types.find(record->typeId)) {
        if (const BoxObject *object = adapter->asBoxObject(record->object.get()))
            object->setBoxHome(weak_from_this());
    }
}

bool Box::contains(const BoxKey &key) const
{
    requireOpen();
    return _entries.count(key) != 0;
}

BoxValue Box::get(const BoxKey &key) const
{
    requireOpen();
    const auto it = _entries.find(key);
    // An absent key and a stored null both come back as a null value; contains() tells them apart.
    return it == _entries.end() ? BoxValue() : it->second;
}

std::vector<BoxKey> Box::keys() const
{
    requireOpen();
    std::vector<BoxKey> result;
    result.reserve(_entries.size());
    for (const auto &entry : _entries)
        result.push_back(entry.first);
    return result;
}

std::vector<QString> Box::textKeysStartingWith(const QString &prefix) const
{
    requireOpen();
    std::vector<QString> result;
    // Texts with a common prefix lie side by side in the map, so the walk can end at the first
    // mismatch. With keys 7, "a", "a:1", "a:2" and "b", the prefix "a:" starts at "a:1" and stops
    // at "b".
    for (auto it = _entries.lower_bound(BoxKey(prefix)); it != _entries.end(); ++it) {
        const QString *text = std::get_if<QString>(&it->first);
        if (!text || !text->startsWith(prefix))
            break;
        result.push_back(*text);
    }
    return result;
}

std::vector<BoxValue> Box::values() const
{
    requireOpen();
    std::vector<BoxValue> result;
    result.reserve(_entries.size());
    for (const auto &entry : _entries)
        result.push_back(entry.second);
    return result;
}

QFuture<void> Box::put(const BoxKey &key, BoxValue value)
{
    std::vector<std::pair<BoxKey, BoxValue>> entries;
    entries.emplace_back(key, std::move(value));
    return putAll(std::move(entries));
}

QFuture<void> Box::put(const BoxKey &key, EncodedBoxText value, std::vector<BoxKey> removing)
{
    requireOpen();
    // The file deletes after it inserts, so the key being stored must not stay in the list:
    // storing "x" while removing "x" and "y" deletes just "y".
    removing.erase(std::remove(removing.begin(), removing.end(), key), removing.end());
    for (const BoxKey &gone : removing)
        _entries.erase(gone);
    _entries[key] = BoxValue(value._text);
    BoxFile::Rows upserts;
    upserts.emplace_back(key, std::move(value._bytes));
    return write(std::move(upserts), std::move(removing));
}

EncodedBoxText Box::encodeText(QString text)
{
    // A text needs no record adapter.
    static const BoxTypeRegistry noRecords;
    QByteArray bytes = encodeBoxValue(noRecords, BoxValue(text));
    return EncodedBoxText(std::move(text), std::move(bytes));
}

QFuture<void> Box::putAll(std::vector<std::pair<BoxKey, BoxValue>> entries)
{
    requireOpen();
    // Encode everything first: a value that cannot be encoded changes nothing.
    std::map<BoxKey, QByteArray> encoded;
    // Assigning by key keeps the last value, as the loop below does in _entries: for (1, "a") and
    // (1, "b") both file and memory get "b".
    for (const auto &[key, value] : entries)
        encoded[key] = encodeBoxValue(_types, value);
    for (auto &[key, value] : entries) {
        adopt(value);
        _entries[key] = std::move(value);
    }
    BoxFile::Rows upserts(encoded.begin(), encoded.end());
    return write(std::move(upserts), {});
}

QFuture<void> Box::remove(const BoxKey &key)
{
    return removeAll({ key });
}

QFuture<void> Box::removeAll(const std::vector<BoxKey> &keys)
{
    requireOpen();
    for (const BoxKey &key : keys)
        _entries.erase(key);
    return write({}, keys);
}

// Finds the entry by the identity of its object, walking the entries in key order, and puts the
// value again so that the object is encoded as it is now. An object replaced or removed since then
// is not found.
QFuture<void> Box::saveObject(const BoxObject *object)
{
    requireOpen();
    for (const auto &[key, value] : _entries) {
        const auto *record = value.as<BoxValue::Record>();
        if (!record)
            continue;
        const BoxAdapter *adapter = _types.find(record->typeId);
        if (adapter && adapter->asBoxObject(record->object.get()) == object)
            return put(key, value);
    }
    throw StateError(QStringLiteral("The record is no longer stored in the box \"%1\".").arg(_name));
}

QFuture<void> Box::write(BoxFile::Rows upserts, std::vector<BoxKey> deletes)
{
    // A raw pointer is enough, because BoxFile's destructor waits for queued work. The name is
    // copied, since the box itself may be gone when the warning is logged.
    BoxFile *worker = _file.get();
    // The failure is logged on the box's thread; the caller who awaits the write sees it too. (No
    // continuation with a context object, onFailed(&context, ...): under Qt 6.4 it crashed now and
    // then in the continuation's QPromise::start on the owning thread, with writes finishing fast.)
    return worker->run([worker, name = _name, upserts = std::move(upserts), deletes = std::move(deletes)] {
        try {
            worker->write(upserts, deletes);
        } catch (const std::exception &error) {
            qCWarning(lcStorage).noquote()
                << (QStringLiteral("Write to the box \"%1\" failed: %2").arg(name, QString::fromUtf8(error.what())));
            throw;
        }
    });
}

QCoro::Task<> Box::close(std::shared_ptr<BoxTransition> closing)
{
    if (!_open)
        co_return;
    // Cleared before the wait, so that requireOpen() refuses reads and writes made meanwhile and
    // no write is queued behind the close.
    _open = false;
    // The closing holds the file from here: a stop meanwhile ends its thread, and what is left to
    // do below finds it ended.
    const std::shared_ptr<BoxFile> file = std::move(_file);
    if (closing)
        closing->_file = file;
    BoxFile *worker = file.get();
    // From this wait on only the local file is used and no member of the box.
    co_await worker->run([worker] { worker->closeDatabase(); });
    worker->stopThread();
}

void Box::closeNow()
{
    _open = false;
    // Dropping the last owner runs BoxFile's destructor, which blocks until the queued writes are
    // done. After close() the pointer is already empty.
    _file.reset();
}
