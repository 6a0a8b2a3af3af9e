/*
 * Builds zips through libzip and can then falsify the sizes in their headers. write() queues the
 * entries on an open archive, which reaches the disk only when it is closed; declareSize() edits
 * the raw bytes of a finished file, so it comes after write().
 */
#include "zip_fixture.h"

#include <QFile>

#include <zip.h>

#include <list>

namespace zipfixture {

bool write(const QString &path, const QList<Entry> &entries)
{
    QFile::remove(path);
    if (entries.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // The signature and 18 zero bytes make the whole 22-byte record, written by hand because
        // libzip writes no file for an archive without entries.
        QByteArray end("PK\x05\x06", 4);
        end.append(18, '\0');
        return file.write(end) == end.size();
    }
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    std::list<QByteArray> keep; // the bytes must live until zip_close
    for (const Entry &entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        zip_int64_t index = -1;
        if (entry.kind == Entry::Kind::folder) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            keep.push_back(entry.data);
            zip_source_t *source =
                zip_source_buffer(archive, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
            index = source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
            // A successful zip_file_add takes over the source; after a failed one it is still ours
            // to free.
            if (index < 0 && source)
                zip_source_free(source);
        }
        if (index < 0) {
            zip_discard(archive);
            return false;
        }
        if (entry.kind == Entry::Kind::symlink) {
            // The upper 16 bits hold the Unix mode: 0120000 marks a link, 0777 its permissions.
            const zip_uint32_t attributes = (0120777u) << 16;
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, attributes);
        }
    }
    return zip_close(archive) == 0;
}

bool declareSize(const QString &path, quint32 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const auto patch = [&bytes, size](const QByteArray &signature, int offset) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4)) {
            if (at + offset + 4 > bytes.size())
                break;
            // Lowest byte first, as zip stores numbers: 0x01020304 becomes 04 03 02 01. The length
            // stays the same, so writing from the start replaces the whole file.
            for (int i = 0; i < 4; ++i)
                bytes[at + offset + i] = char((size >> (8 * i)) & 0xff);
        }
    };
    patch(QByteArray("PK\x03\x04", 4), 22); // local header: uncompressed size
    patch(QByteArray("PK\x01\x02", 4), 24); // central header: uncompressed size
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

}
