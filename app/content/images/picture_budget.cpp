/*
 * Keeps count of the bytes of decoded pictures under one lock. The used total covers the stored
 * pictures and the room set aside; the kept total is the part of it whose pictures have no holder.
 * A decode first tries find, then calls reserve, and ends with add or unreserve. Dropping the last
 * hold turns a picture into a kept one, which makeRoomLocked may remove.
 */
#include "picture_budget.h"

#include <QMutexLocker>

#include <limits>

PictureBudget::PictureBudget(qint64 bytes, qint64 keptBytes)
    : _bytes(bytes)
    , _keptBytes(keptBytes)
    , _self(std::make_shared<PictureBudget *>(this))
{
}

PictureBudget &PictureBudget::processDefault()
{
    // Not deleted, so a hold let go while statics are destroyed at exit still finds the budget.
    static auto *budget = new PictureBudget;
    return *budget;
}

qint64 PictureBudget::usedBytes() const
{
    const QMutexLocker locker(&_lock);
    return _used;
}

QString PictureBudget::notShownMessage(qsizetype unshown, qsizetype of) const
{
    return QStringLiteral("%1 of %2 content pictures not shown (each a box of its size): the decoded content "
                          "pictures would take more than their %3 MiB")
        .arg(unshown)
        .arg(of)
        .arg(_bytes / (1024 * 1024));
}

// Called with the lock taken. The first holder moves the bytes out of the kept total and leaves
// the used total alone. The deleter carries the name, not the entry, because a QHash may move its
// entries as it grows. It takes the lock through release, so a hold must not be dropped while the
// lock is held.
PictureBudget::Held PictureBudget::holdLocked(const QString &name, Entry &entry)
{
    if (entry.holders++ == 0)
        _kept -= entry.bytes;
    entry.lastUse = ++_uses;
    // The hold lets go through the budget while it lives; a budget gone (a test's) is left alone.
    const std::weak_ptr<PictureBudget *> self = _self;
    auto *image = new QImage(entry.image);
    return Held(image, [self, name](const QImage *held) {
        delete held;
        if (const std::shared_ptr<PictureBudget *> budget = self.lock())
            (*budget)->release(name);
    });
}

PictureBudget::Held PictureBudget::find(const QString &name)
{
    const QMutexLocker locker(&_lock);
    const auto found = _entries.find(name);
    return found == _entries.end() ? Held() : holdLocked(name, *found);
}

// Called with the lock taken. With 224 MiB in all, 220 used and 10 needed, two kept pictures of 4
// MiB go (230, 226, 222) and a third stays. Pictures already removed stay removed when the answer
// is false.
bool PictureBudget::makeRoomLocked(qint64 needed)
{
    while (_used + needed > _bytes || _kept > _keptBytes) {
        auto oldest = _entries.end();
        quint64 oldestUse = std::numeric_limits<quint64>::max();
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->holders == 0 && it->lastUse < oldestUse) {
                oldest = it;
                oldestUse = it->lastUse;
            }
        }
        if (oldest == _entries.end())
            return _used + needed <= _bytes;
        _used -= oldest->bytes;
        _kept -= oldest->bytes;
        _entries.erase(oldest);
    }
    return true;
}

bool PictureBudget::reserve(qint64 bytes)
{
    const QMutexLocker locker(&_lock);
    if (!makeRoomLocked(bytes))
        return false;
    _used += bytes;
    return true;
}

PictureBudget::Room PictureBudget::hold(qint64 bytes)
{
    if (bytes > 0 && !reserve(bytes))
        return Room();
    // For 0 bytes this is still a non-null room, which decode needs to tell success from a full
    // budget.
    return roomOf(bytes);
}

PictureBudget::Room PictureBudget::roomOf(qint64 bytes)
{
    const std::weak_ptr<PictureBudget *> self = _self;
    return Room(new char(0), [self, bytes](const void *room) {
        delete static_cast<const char *>(room);
        if (const std::shared_ptr<PictureBudget *> budget = self.lock(); budget && bytes > 0)
            (*budget)->unreserve(bytes);
    });
}

void PictureBudget::unreserve(qint64 bytes)
{
    const QMutexLocker locker(&_lock);
    _used -= bytes;
}

PictureBudget::Held PictureBudget::add(const QString &name, const QImage &image, qint64 reserved)
{
    const QMutexLocker locker(&_lock);
    // Only the picture's share is handed back here. An 800 x 600 picture at one place reserves
    // 5,760,000 bytes: 1,920,000 end here and 3,840,000 pass to roomOf.
    _used -= reserved;
    if (const auto found = _entries.find(name); found != _entries.end())
        return holdLocked(name, *found);
    Entry &entry = _entries[name];
    entry.image = image;
    entry.bytes = image.sizeInBytes();
    _used += entry.bytes;
    // Counted as kept for a moment, since holdLocked takes the bytes off again for the first
    // holder.
    _kept += entry.bytes;
    return holdLocked(name, entry);
}

void PictureBudget::release(const QString &name)
{
    const QMutexLocker locker(&_lock);
    const auto found = _entries.find(name);
    if (found == _entries.end() || found->holders <= 0)
        return;
    if (--found->holders == 0) {
        _kept += found->bytes;
        found->lastUse = ++_uses;
        // Needs no new room, only trims the kept pictures to their limit. A picture larger than
        // that limit is itself removed here, after the older ones.
        makeRoomLocked(0);
    }
}
