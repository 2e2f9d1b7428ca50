/*
 * Wraps zlib for one-shot gzip compression and for decompression bounded by an output limit. Each
 * call sets up its own z_stream and ends it before returning, so no state outlives a call.
 */
#include "kit/core/Compress.h"

#include <zlib.h>

namespace kit {

QByteArray gzip(const QByteArray &data)
{
    z_stream zs{};
    // 15 window bits + 16 asks zlib for the gzip wrapper instead of the zlib one.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // Sized from deflateBound() with extra room, so a single deflate() with Z_FINISH can write the
    // whole stream; any other result gives an empty array.
    QByteArray out(qsizetype(deflateBound(&zs, uLong(data.size()))) + 32, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    const qsizetype written = qsizetype(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) return {};
    out.resize(written);
    return out;
}

std::optional<QByteArray> gunzip(const QByteArray &data, qsizetype maxOutput)
{
    z_stream zs{};
    // 15 + 32: detect gzip or zlib headers automatically.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    QByteArray out;
    char buf[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef *>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(buf, qsizetype(sizeof buf - zs.avail_out));
        // Checked after appending, so output may pass maxOutput by up to one 16 KiB buffer before
        // it is refused; the code is set only to mark failure.
        if (out.size() > maxOutput) { rc = Z_MEM_ERROR; break; }
        // All input used, the buffer not filled and no stream end means the data is cut short;
        // this stops the loop instead of calling inflate() again with nothing to read.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) { rc = Z_DATA_ERROR; break; } // truncated
    }
    inflateEnd(&zs);
    // Every break leaves rc short of Z_STREAM_END; bytes after the first stream's end are not
    // looked at.
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

} // namespace kit
