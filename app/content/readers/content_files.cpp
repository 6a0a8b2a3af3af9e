/*
 * Turns a path into text or parsed JSON for the readers and remembers up to 16 parsed documents.
 * loadJson compares the file's size and modification time with the remembered ones, and on a miss
 * goes through load, which reads the bytes and deciphers them when asked. The list is shared by
 * the calling threads under cacheLock, which is not held while a file is read and parsed.
 * contentChanged empties the list and raises the generation counter.
 */
#include "content_files.h"

#include "content/cipher/m_crypt.h"
#include "content/content_log.h"
#include "model/json/json_fields.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <atomic>
#include <list>

namespace {

// A few recently decoded files; a paper and its subject's sessions file are the usual repeats.
struct CacheEntry
{
    QString path;
    bool decrypt = false;
    bool emptyAsList = false;
    qint64 size = 0;
    qint64 modified = 0;
    std::shared_ptr<const Json> json;
};

constexpr std::size_t cacheEntries = 16;

QMutex cacheLock;
std::atomic<quint64> contentGeneration { 0 };
std::list<CacheEntry> cache; // most recent first

} // namespace

std::optional<QByteArray> ContentFiles::load(const QString &path, bool decrypt)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (!decrypt)
        return QByteArrayView(bytes).isValidUtf8() ? std::optional<QByteArray>(bytes) : std::nullopt;
    try {
        return MCrypt::instance().decryptToUtf8(bytes);
    } catch (const std::exception &error) {
        // The file, never the key: it reads as absent.
        qCWarning(lcContent).noquote() << "content file" << path
                                       << "does not decipher and reads as absent:" << error.what();
        return std::nullopt;
    }
}

std::shared_ptr<const Json> ContentFiles::loadJson(const QString &path, bool decrypt, bool emptyAsList)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return nullptr;
    // Taken before the reading: a file rewritten in between is stored under its old size and time,
    // so the next call misses and reads it again.
    const qint64 size = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    {
        const QMutexLocker locker(&cacheLock);
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            if (it->path == path && it->decrypt == decrypt && it->emptyAsList == emptyAsList) {
                if (it->size == size && it->modified == modified) {
                    // Relinks the hit to the front without copying, which leaves the least
                    // recently used entry at the back for pop_back.
                    cache.splice(cache.begin(), cache, it);
                    return cache.front().json;
                }
                // Erasing invalidates the iterator, so the loop has to end here.
                cache.erase(it);
                break;
            }
        }
    }

    const std::optional<QByteArray> text = load(path, decrypt);
    if (!text)
        return nullptr;
    // Text that is not JSON throws here, before the insert, so a failed parse is not remembered.
    auto json = std::make_shared<const Json>(emptyAsList && text->isEmpty() ? Json::array() : parseJson(*text));

    const QMutexLocker locker(&cacheLock);
    cache.push_front(CacheEntry { path, decrypt, emptyAsList, size, modified, json });
    if (cache.size() > cacheEntries)
        cache.pop_back();
    return json;
}

void ContentFiles::contentChanged()
{
    {
        const QMutexLocker locker(&cacheLock);
        cache.clear();
    }
    // Raised after the clearing, so a holder that sees the new number and reloads does not get an
    // entry dropped above.
    contentGeneration.fetch_add(1);
}

quint64 ContentFiles::generation()
{
    return contentGeneration.load();
}
