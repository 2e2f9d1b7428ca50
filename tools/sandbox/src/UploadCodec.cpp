/*
 * Turns an upload field back into bytes with a strict Base64 decode and then gunzip capped at 32
 * MiB; empty decoded data gives nothing.
 */
#include "UploadCodec.h"

#include "kit/core/Compress.h"

namespace sandbox {

std::optional<QByteArray> decodeUploadField(const QByteArray &base64)
{
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) return std::nullopt;
    return kit::gunzip(*decoded, 32 * 1024 * 1024);
}

} // namespace sandbox
