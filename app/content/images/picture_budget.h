#pragma once

#include "support/replaceable.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>

#include <memory>

// The one byte budget of the content pictures the process holds decoded: those the pages shown
// hold, those of the pages kept below them, and those kept for a later view (the cache). A page
// holds a picture through a PictureBudget::Held; a picture no page holds any more is kept while
// the kept ones stay within keptBytes and while the room is not needed for a picture a page asks
// for. A picture that does not fit once every kept one has made room is not decoded
// (ContentPictures::decode tells so), so that the decoded content pictures of the process never
// take more than the budget's bytes.
class PictureBudget : public Replaceable<PictureBudget>
{
public:
    // The process's budget: a page of forty honest pictures of 800 x 600 at twice the pixels fits,
    // with the window's copies of them.
    static constexpr qint64 defaultBytes = qint64(224) * 1024 * 1024;
    // Of which pictures no page holds are kept for a later view.
    static constexpr qint64 defaultKeptBytes = qint64(32) * 1024 * 1024;

    explicit PictureBudget(qint64 bytes = defaultBytes, qint64 keptBytes = defaultKeptBytes);
    PictureBudget(const PictureBudget &) = delete;
    PictureBudget &operator=(const PictureBudget &) = delete;

    // A decoded picture held against the budget while a copy of this lives.
    using Held = std::shared_ptr<const QImage>;

    qint64 bytes() const { return _bytes; }
    // The bytes of the pictures held or kept now, and of the room set aside for pictures being
    // decoded.
    qint64 usedBytes() const;

    // The line that logs pictures of a view not shown because they do not fit (`unshown` of the
    // view's `of` pictures): a view says it once for its text, not once for each picture.
    QString notShownMessage(qsizetype unshown, qsizetype of) const;

    // The picture of that name, held, when it is held or kept; nothing otherwise.
    Held find(const QString &name);
    // Room set aside while a copy of this lives: the window draws each place of a picture from
    // copies of its own (ContentPictures::windowCopies).
    using Room = std::shared_ptr<const void>;
    // That many bytes set aside until the room goes (a room of none for 0 bytes); nothing when
    // they do not fit, kept pictures let go first.
    Room hold(qint64 bytes);
    // The room of bytes set aside already (reserve), handed back as it goes.
    Room roomOf(qint64 reservedBytes);

    // Sets that many bytes aside for a picture about to be decoded, making room by letting kept
    // pictures go (the longest unused first); false, and nothing set aside, when even then it
    // does not fit.
    bool reserve(qint64 bytes);
    // Hands back bytes set aside (the decode failed or was stopped).
    void unreserve(qint64 bytes);
    // The picture decoded under that name in the room set aside for it (`reserved` bytes), held.
    Held add(const QString &name, const QImage &image, qint64 reserved);

private:
    friend Replaceable<PictureBudget>;
    static PictureBudget &processDefault();

    struct Entry
    {
        QImage image;
        qint64 bytes = 0;
        int holders = 0;
        quint64 lastUse = 0;
    };

    Held holdLocked(const QString &name, Entry &entry);
    void release(const QString &name);
    // Lets kept pictures go, the longest unused first, until `needed` more bytes fit in the
    // budget and the kept ones within keptBytes.
    bool makeRoomLocked(qint64 needed);

    const qint64 _bytes;
    const qint64 _keptBytes;
    mutable QMutex _lock;
    QHash<QString, Entry> _entries;
    qint64 _used = 0;
    qint64 _kept = 0;
    quint64 _uses = 0;
    // Lets the holds that outlive a replaced budget in a test find it gone.
    std::shared_ptr<PictureBudget *> _self;
};
