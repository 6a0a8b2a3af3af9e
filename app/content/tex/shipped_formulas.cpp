/*
 * Answers lookups of already typeset TeX formulas from a binary pack made out of a shipped JSON
 * file. open() maps a kept pack if its header matches the source's size and time; otherwise it
 * parses the JSON, writes a new pack and maps that, or works from memory when no pack can be kept.
 * Lookups then search the sorted hashes directly in those bytes. The object must go on holding the
 * mapped file or the byte array, because the data pointer leads into it.
 */
#include "shipped_formulas.h"

#include "content/content_log.h"
#include "content/readers/content_files.h"
#include "content/tex/tex_renderer.h"
#include "model/json/json_fields.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

// A pack: its header, the entries sorted by hash, then the UTF-8 texts they point into. Numbers
// are in the machine's own order: a pack is made and read on one machine.
namespace {

// adopt() rejects a file that does not begin with these bytes. Change them whenever the layout or
// the meaning of a field changes, or packs kept from the same source would still be accepted.
constexpr char packMagic[8] = { 'B', 'P', 'T', 'E', 'X', 'P', 'K', '1' };

// The fields add up to 40 bytes without padding, a multiple of 8, so the entries that follow start
// aligned for their 64-bit members.
struct PackHeader
{
    char magic[8];
    quint64 sourceSize;
    qint64 sourceTime; // ms since the epoch
    quint64 packSize;  // the whole pack's bytes: a pack cut short is made again
    quint32 count;
    quint32 reserved;
};

// Offsets count from the start of the texts, not of the pack. The reserved field fills bytes 28 to
// 31, so that the doubles begin at 32 with no hidden padding.
struct PackEntry
{
    quint64 hash;
    quint32 failed; // 1: the text is the typesetter's message
    quint32 texOffset;
    quint32 texLength;
    quint32 textOffset;
    quint32 textLength;
    quint32 reserved;
    double width;
    double ascent;
    double depth;
};

static_assert(sizeof(PackHeader) == 40 && sizeof(PackEntry) == 56, "a pack's layout is fixed");

// The hash the entries are sorted by (FNV-1a of the TeX's UTF-8): the same in every run.
quint64 texHash(QByteArrayView tex)
{
    quint64 hash = 14695981039346656037ULL;
    for (const char c : tex) {
        // The cast matters where char is signed: a byte above 127 would otherwise be sign-extended
        // and flip the upper bits of the hash too.
        hash ^= quint8(c);
        // The multiplication is meant to wrap modulo 2^64, which is well defined for unsigned
        // numbers.
        hash *= 1099511628211ULL;
    }
    return hash;
}

const PackEntry *packEntries(const uchar *data)
{
    return reinterpret_cast<const PackEntry *>(data + sizeof(PackHeader));
}

// Reads the shipped file and lays out its pack; none when the file cannot be read.
std::optional<QByteArray> makePack(const QString &path, quint64 sourceSize, qint64 sourceTime)
{
    const std::optional<QByteArray> text = ContentFiles::load(path, true);
    if (!text) {
        qCWarning(lcContent) << "TeX renderer: cannot read the shipped formulas" << path;
        return std::nullopt;
    }
    Json json;
    try {
        json = parseJson(*text);
    } catch (const AppError &error) {
        qCWarning(lcContent) << "TeX renderer: the shipped formulas" << path << "are not JSON:" << error.message();
        return std::nullopt;
    }
    if (!json.is_object())
        return std::nullopt;

    // Keeps the TeX beside its hash because two formulas may share a hash; lookup() tells them
    // apart by comparing the text.
    struct Item
    {
        quint64 hash;
        QByteArray tex;
        TexSvg svg;
    };
    std::vector<Item> items;
    items.reserve(json.size());
    int unreadable = 0;
    for (auto it = json.begin(); it != json.end(); ++it) {
        // An unusable value is skipped and counted, so one bad formula does not cost the rest of
        // the file.
        if (!it.value().is_string()) {
            ++unreadable;
            continue;
        }
        QByteArray tex = QByteArray::fromStdString(it.key());
        const quint64 hash = texHash(tex);
        const QString value = QString::fromStdString(it.value().get<std::string>());
        // A failure is packed as well, so that a lookup can return its message instead of
        // reporting the formula as unknown. "error:bad brace" is stored as "bad brace", the prefix
        // being 6 characters long.
        if (value.startsWith(QLatin1String("error:"))) {
            items.push_back({ hash, std::move(tex), TexSvg::failure(value.mid(6)) });
            continue;
        }
        TexSvg typeset = TexSvg::fromSvg(value);
        if (typeset.ok())
            items.push_back({ hash, std::move(tex), std::move(typeset) });
        else
            ++unreadable;
    }
    if (unreadable > 0)
        qCWarning(lcContent) << "TeX renderer:" << unreadable << "shipped formulas of" << path << "are unreadable";
    // The binary search in lookup() relies on this order. Equal hashes end up side by side, in no
    // particular order.
    std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.hash < b.hash; });

    QByteArray texts;
    std::vector<PackEntry> entries;
    entries.reserve(items.size());
    for (const Item &item : items) {
        const QByteArray value = (item.svg.ok() ? item.svg.svg : item.svg.error).toUtf8();
        // Offsets are stored in 32 bits. The sum is made in 64 bits and checked before anything is
        // appended, so the casts below cannot cut a value short.
        if (qint64(texts.size()) + item.tex.size() + value.size() > std::numeric_limits<quint32>::max()) {
            qCWarning(lcContent) << "TeX renderer: the shipped formulas" << path << "are too large";
            return std::nullopt;
        }
        PackEntry entry {};
        entry.hash = item.hash;
        entry.failed = item.svg.ok() ? 0 : 1;
        // If the first formula has 3 bytes of TeX and 100 bytes of SVG, its offsets are 0 and 3,
        // and the next formula's TeX starts at 103.
        entry.texOffset = quint32(texts.size());
        entry.texLength = quint32(item.tex.size());
        texts += item.tex;
        entry.textOffset = quint32(texts.size());
        entry.textLength = quint32(value.size());
        texts += value;
        entry.width = item.svg.width;
        entry.ascent = item.svg.ascent;
        entry.depth = item.svg.depth;
        entries.push_back(entry);
    }
    PackHeader header {};
    std::memcpy(header.magic, packMagic, sizeof(packMagic));
    header.sourceSize = sourceSize;
    header.sourceTime = sourceTime;
    header.count = quint32(entries.size());
    // Two entries with 150 bytes of texts give 40 + 112 + 150 = 302. adopt() compares this with
    // the real file size.
    header.packSize = quint64(sizeof(header) + entries.size() * sizeof(PackEntry)) + quint64(texts.size());
    QByteArray pack;
    pack.reserve(qsizetype(sizeof(header) + entries.size() * sizeof(PackEntry)) + texts.size());
    pack.append(reinterpret_cast<const char *>(&header), sizeof(header));
    pack.append(reinterpret_cast<const char *>(entries.data()), qsizetype(entries.size() * sizeof(PackEntry)));
    pack.append(texts);
    return pack;
}

} // namespace

ShippedFormulaPack::~ShippedFormulaPack() = default;

// The name comes from the source's absolute path, so different sources can share a folder. The
// contents play no part in it: a changed source replaces its own pack. The name uses 32 of the 64
// hex digits.
QString ShippedFormulaPack::packFile(const QString &file, const QString &packFolder)
{
    const QByteArray name =
        QCryptographicHash::hash(QFileInfo(file).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256).toHex();
    return packFolder + QLatin1Char('/') + QString::fromLatin1(name.left(32)) + QStringLiteral(".pack");
}

// Returns null only if the source is not a file or no pack can be made from it. Failing to keep
// the pack is merely logged, and an empty packFolder means working from memory.
std::shared_ptr<const ShippedFormulaPack> ShippedFormulaPack::open(const QString &file, const QString &packFolder)
{
    const QFileInfo source(file);
    if (!source.isFile()) {
        qCWarning(lcContent) << "TeX renderer: cannot read the shipped formulas" << file;
        return nullptr;
    }
    // Taken before the source is read: if it changes meanwhile, the pack carries the old stamp and
    // is made again at the next open.
    const quint64 sourceSize = quint64(source.size());
    const qint64 sourceTime = source.lastModified().toMSecsSinceEpoch();
    std::shared_ptr<ShippedFormulaPack> pack(new ShippedFormulaPack);

    const QString kept = packFolder.isEmpty() ? QString() : packFile(file, packFolder);
    // Serves both a pack kept from earlier and one just written. When it fails, the pack object is
    // left as it was, so the next way can be tried.
    const auto mapKept = [&pack, &kept, sourceSize, sourceTime] {
        auto mapped = std::make_unique<QFile>(kept);
        if (!mapped->open(QIODevice::ReadOnly))
            return false;
        const qint64 size = mapped->size();
        const uchar *data = size > 0 ? mapped->map(0, size) : nullptr;
        if (!data || !pack->adopt(data, size, sourceSize, sourceTime))
            return false;
        // Destroying the QFile would unmap the data, so the pack takes it over. Moving the
        // unique_ptr leaves the QFile itself in place, and the mapping with it.
        pack->_file = std::move(mapped);
        return true;
    };
    if (!kept.isEmpty() && mapKept())
        return pack;

    std::optional<QByteArray> made = makePack(file, sourceSize, sourceTime);
    if (!made)
        return nullptr;
    if (!kept.isEmpty()) {
        QDir().mkpath(packFolder);
        QSaveFile out(kept);
        // QSaveFile puts the new file in place only on commit, so a short or failed write does not
        // leave a partial pack under the final name.
        if (out.open(QIODevice::WriteOnly) && out.write(*made) == made->size() && out.commit() && mapKept())
            return pack;
        qCWarning(lcContent) << "TeX renderer: cannot keep the pack of the shipped formulas" << file;
    }
    // The bytes move into the member first, because adopt() keeps a raw pointer into them.
    pack->_bytes = std::move(*made);
    pack->adopt(reinterpret_cast<const uchar *>(pack->_bytes.constData()), pack->_bytes.size(), sourceSize, sourceTime);
    return pack;
}

// Sets the members only after all the checks pass. The text ranges of the entries are not examined
// here; lookup() does that for the entries it reaches.
bool ShippedFormulaPack::adopt(const uchar *data, qint64 size, quint64 sourceSize, qint64 sourceTime)
{
    if (size < qint64(sizeof(PackHeader)))
        return false;
    PackHeader header;
    std::memcpy(&header, data, sizeof(header));
    if (std::memcmp(header.magic, packMagic, sizeof(packMagic)) != 0 || header.sourceSize != sourceSize
        || header.sourceTime != sourceTime || header.packSize != quint64(size))
        return false;
    const qint64 textsStart = qint64(sizeof(PackHeader)) + qint64(header.count) * qint64(sizeof(PackEntry));
    if (textsStart > size)
        return false;
    _data = data;
    _size = size;
    _count = header.count;
    return true;
}

// Gives the entry's index, or -1. The binary search finds the first entry with the hash, then the
// loop walks through its equals until the TeX itself matches.
qint64 ShippedFormulaPack::lookup(const QByteArray &tex) const
{
    const PackEntry *entries = packEntries(_data);
    const PackEntry *end = entries + _count;
    const quint64 hash = texHash(tex);
    const PackEntry *it =
        std::lower_bound(entries, end, hash, [](const PackEntry &entry, quint64 value) { return entry.hash < value; });
    const qint64 textsStart = qint64(sizeof(PackHeader)) + qint64(_count) * qint64(sizeof(PackEntry));
    for (; it != end && it->hash == hash; ++it) {
        // Both ranges are checked before any text is read, which is why find() can use the
        // returned entry without checking again.
        if (textsStart + qint64(it->texOffset) + it->texLength > _size
            || textsStart + qint64(it->textOffset) + it->textLength > _size)
            return -1; // a damaged pack
        if (it->texLength == quint32(tex.size())
            && std::memcmp(_data + textsStart + it->texOffset, tex.constData(), tex.size()) == 0)
            return it - entries;
    }
    return -1;
}

// Also true for a formula whose typesetting failed, since failures are entries too.
bool ShippedFormulaPack::contains(const QString &tex) const
{
    return lookup(tex.toUtf8()) >= 0;
}

// No value means the formula is not in the pack, while a failure result means it is there with an
// error message. The text is copied out of the pack, so the result does not depend on the mapping.
std::optional<TexSvg> ShippedFormulaPack::find(const QString &tex) const
{
    const qint64 index = lookup(tex.toUtf8());
    if (index < 0)
        return std::nullopt;
    const PackEntry &entry = packEntries(_data)[index];
    const qint64 textsStart = qint64(sizeof(PackHeader)) + qint64(_count) * qint64(sizeof(PackEntry));
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(_data + textsStart + entry.textOffset),
                                           qsizetype(entry.textLength));
    if (entry.failed)
        return TexSvg::failure(text);
    TexSvg svg;
    svg.svg = text;
    svg.width = entry.width;
    svg.ascent = entry.ascent;
    svg.depth = entry.depth;
    return svg;
}
