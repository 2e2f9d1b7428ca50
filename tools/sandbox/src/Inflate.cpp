/*
 * Turns the upload fields back into bytes. decodeUploadField strictly Base64-decodes a field and
 * hands the result to gunzip. gunzip inflates one gzip member through zlib in 16 KiB steps and
 * gives nothing unless the stream ends cleanly within the size limit.
 */
#include "Inflate.h"

#include <zlib.h>

namespace sandbox {

std::optional<QByteArray> gunzip(const QByteArray &data, qsizetype limit)
{
    if (data.isEmpty()) return std::nullopt;
    z_stream zs{};
    // Window bits 15 + 16 make zlib expect the gzip wrapper around a 32 KiB window, so raw deflate
    // data or zlib-wrapped data fails here.
    if (inflateInit2(&zs, 15 + 16) != Z_OK) return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    QByteArray out;
    char buf[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef *>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(buf, qsizetype(sizeof buf - zs.avail_out));
        // The check runs after each chunk, so the output may pass the limit by at most one buffer
        // before it is refused.
        if (out.size() > limit) {
            rc = Z_MEM_ERROR;
            break;
        }
        // Z_OK with all input used and output room left means zlib wants more bytes than there
        // are, so the input was cut short.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_DATA_ERROR; // truncated input
            break;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

std::optional<QByteArray> decodeUploadField(const QByteArray &base64)
{
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return gunzip(*decoded);
}

} // namespace sandbox
