#pragma once

#include "stand_in_server.h"

#include <QByteArray>

#include <zlib.h>

// The bytes encoded as an HTTP answer in "Content-Encoding: gzip" or "deflate" (zlib) carries them.
inline QByteArray httpEncoded(const QByteArray &bytes, const QByteArray &encoding)
{
    z_stream stream {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, encoding == "gzip" ? 15 + 16 : 15, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// So many MiB of zero bytes encoded as httpEncoded does (1 GiB is about 1 MB), made at once: a
// MiB of zeros after a full flush of the compressor deflates to the same block each time, so the
// block is repeated, and the checksum of the whole is combined from the block's.
inline QByteArray httpEncodedZeros(int mebibytes, const QByteArray &encoding)
{
    const QByteArray zeros(1024 * 1024, '\0');
    z_stream stream {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY); // raw deflate
    auto deflated = [&stream, &zeros](qsizetype input, int flush) {
        QByteArray out(qsizetype(deflateBound(&stream, uLong(input))) + 64, '\0');
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        stream.avail_in = uInt(input);
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, flush);
        out.truncate(out.size() - qsizetype(stream.avail_out));
        return out;
    };
    const QByteArray block = deflated(zeros.size(), Z_FULL_FLUSH);
    const QByteArray last = deflated(0, Z_FINISH);
    deflateEnd(&stream);

    const auto *zeroBytes = reinterpret_cast<const Bytef *>(zeros.constData());
    const uLong blockCrc = crc32(crc32(0, nullptr, 0), zeroBytes, uInt(zeros.size()));
    const uLong blockAdler = adler32(adler32(0, nullptr, 0), zeroBytes, uInt(zeros.size()));
    uLong crc = crc32(0, nullptr, 0);
    uLong adler = adler32(0, nullptr, 0);
    for (int i = 0; i < mebibytes; ++i) {
        crc = crc32_combine(crc, blockCrc, z_off_t(zeros.size()));
        adler = adler32_combine(adler, blockAdler, z_off_t(zeros.size()));
    }
    const bool gzip = encoding == "gzip";
    QByteArray out = gzip ? QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) : QByteArray("\x78\xda", 2);
    out += block.repeated(mebibytes);
    out += last;
    auto append32 = [&out](quint32 value, bool bigEndian) {
        for (int i = 0; i < 4; ++i)
            out += char((value >> (bigEndian ? 24 - 8 * i : 8 * i)) & 0xff);
    };
    if (gzip) {
        append32(quint32(crc), false);
        append32(quint32(qint64(mebibytes) * zeros.size()), false); // the size modulo 2^32
    } else {
        append32(quint32(adler), true);
    }
    return out;
}

// An answer of encoded bytes (httpEncoded, httpEncodedZeros) said to be in that encoding, which
// the stand-in sends 16 KB every 20 ms, as a server trickles a compressed answer.
inline StandInServer::Reply trickledEncodedAnswer(const QByteArray &encoded, const QByteArray &encoding)
{
    StandInServer::Reply reply = StandInServer::Reply::json(encoded);
    reply.headers.append({ "Content-Encoding", encoding });
    reply.trickleMs = 20;
    reply.trickleBytes = 16 * 1024;
    return reply;
}
