#pragma once

#include "box_codec.h"
#include "model/packages/box_object.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorofwd.h>

#include <map>
#include <memory>
#include <vector>

class BoxFile;

// A box's file while the box is being opened or closed, held by whoever opens or closes it: stop()
// ends the file's thread at once (the program is ending). An opening so stopped fails; a closing
// is done.
class BoxTransition
{
public:
    void stop();
    // What an opening that meets the program's end fails with.
    static QString quittingMessage(const QString &name);

private:
    friend class Box;
    std::weak_ptr<BoxFile> _file;
    bool _stopped = false;
};

// A text value with its encoding, made on any thread by Box::encodeText, so that storing it costs
// the box's thread no encoding.
class EncodedBoxText
{
public:
    const QString &text() const { return _text; }

private:
    friend class Box;
    EncodedBoxText(QString text, QByteArray bytes)
        : _text(std::move(text))
        , _bytes(std::move(bytes))
    {
    }

    QString _text;
    QByteArray _bytes;
};

// One key-value box: a SQLite file of key -> encoded value, loaded whole into memory when opened.
// Reads are served from memory on the calling (UI) thread. A write changes memory at once and
// goes to the file on the box's own worker thread as one transaction; the returned future
// completes when the change is durable on disk, or fails with the write's error (which is also
// logged). Writes reach the file in the order they were made.
//
// Stored records are shared: get() gives the object the box holds, so a change to it shows in
// later reads, and it reaches the disk when the record is written again (put, or save() on a
// BoxObject).
class Box final : public BoxObjectHome, public std::enable_shared_from_this<Box>
{
public:
    ~Box() override;

    const QString &name() const { return _name; }
    const QString &path() const { return _path; }
    bool isOpen() const { return _open; }

    bool contains(const BoxKey &key) const;
    // The value under key; nothing when absent.
    BoxValue get(const BoxKey &key) const;
    template <typename T>
    std::shared_ptr<T> getRecord(const BoxKey &key) const
    {
        return get(key).template record<T>();
    }
    // In key order: integer keys ascending, then text keys.
    std::vector<BoxKey> keys() const;
    // The text keys that begin with prefix, in key order.
    std::vector<QString> textKeysStartingWith(const QString &prefix) const;
    std::vector<BoxValue> values() const;
    std::size_t size() const { return _entries.size(); }

    // Fail at once (nothing changes) with StateError on a closed box and BoxFormatError for a
    // value that cannot be encoded.
    QFuture<void> put(const BoxKey &key, BoxValue value);
    // The same for a text encoded beforehand; the keys in removing go in the same write.
    QFuture<void> put(const BoxKey &key, EncodedBoxText value, std::vector<BoxKey> removing = {});
    // Encodes a text for put(); safe on any thread.
    static EncodedBoxText encodeText(QString text);
    // One write; when a key appears twice the later value is kept.
    QFuture<void> putAll(std::vector<std::pair<BoxKey, BoxValue>> entries);
    QFuture<void> remove(const BoxKey &key);
    QFuture<void> removeAll(const std::vector<BoxKey> &keys);

    QFuture<void> saveObject(const BoxObject *object) override;

    // Lets the pending writes finish, then closes the file. Reads and writes fail afterwards.
    QCoro::Task<void> close(std::shared_ptr<BoxTransition> closing = nullptr);
    // The same, blocking the calling thread until the file is closed.
    void closeNow();

    // Opens (creating when missing) the box file at path and decodes every entry with types.
    // A file that is not a box of ours or holds a value that cannot be decoded fails with
    // BoxFormatError; other failures (folder missing, no permission) with DatabaseError; an opening
    // stopped meanwhile with StateError.
    static QCoro::Task<std::shared_ptr<Box>> open(QString name, QString path, const BoxTypeRegistry &types,
                                                  std::shared_ptr<BoxTransition> opening = nullptr);

private:
    Box(QString name, QString path, const BoxTypeRegistry &types, std::shared_ptr<BoxFile> file);

    void requireOpen() const;
    void adopt(const BoxValue &value);
    QFuture<void> write(std::vector<std::pair<BoxKey, QByteArray>> upserts, std::vector<BoxKey> deletes);

    QString _name;
    QString _path;
    const BoxTypeRegistry &_types;
    std::shared_ptr<BoxFile> _file;
    std::map<BoxKey, BoxValue> _entries;
    bool _open = true;
};
