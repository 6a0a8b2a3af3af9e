#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QFile;
struct TexSvg;

// The formulas of one shipped file (TeX -> SVG text or "error:" and the typesetter's message,
// enciphered like the other content files), made ready to look up one formula without reading the
// file: a pack of the checked pictures sorted by a hash of their TeX. The pack is made once from
// the file and kept in the pack folder, so a later start only opens it (the operating system reads
// the parts a lookup touches); with no pack folder it is held in memory.
//
// A pack names the size and modification time of the file it was made from and is made again when
// the file changes (a subject installed again). Entries that are not readable pictures are left
// out, for the script engine to typeset.
class ShippedFormulaPack
{
public:
    ~ShippedFormulaPack();

    // The pack of the file: the kept one when it was made from the file as it is now, else made
    // now (and kept when packFolder is not empty). Null when the file cannot be read. Reads and
    // writes files: for a worker thread.
    static std::shared_ptr<const ShippedFormulaPack> open(const QString &file, const QString &packFolder);

    // The typeset formula of the TeX, when the pack has it.
    std::optional<TexSvg> find(const QString &tex) const;
    bool contains(const QString &tex) const;
    int count() const { return int(_count); }

    // Where the pack of a file is kept.
    static QString packFile(const QString &file, const QString &packFolder);

private:
    ShippedFormulaPack() = default;
    // Takes the pack's bytes (mapped from a file or held) when they are a whole pack made from the
    // source of this size and time.
    bool adopt(const uchar *data, qint64 size, quint64 sourceSize, qint64 sourceTime);
    // The index of the TeX's entry, or -1.
    qint64 lookup(const QByteArray &tex) const;

    std::unique_ptr<QFile> _file; // the kept pack, mapped
    QByteArray _bytes;            // or the pack in memory
    const uchar *_data = nullptr;
    qint64 _size = 0;
    quint32 _count = 0;
};
