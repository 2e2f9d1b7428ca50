#pragma once

#include <QByteArray>

#include <optional>

namespace sandbox {

// gzip-decompresses `data` (one gzip member); nothing when it is not gzip or would grow past
// `limit` bytes (uploads come from outside, so a small bomb must not fill the memory).
std::optional<QByteArray> gunzip(const QByteArray &data, qsizetype limit = 32 * 1024 * 1024);

// The upload fields' encoding: standard Base64 (strict alphabet) of gzip. Nothing when either
// step fails.
std::optional<QByteArray> decodeUploadField(const QByteArray &base64);

} // namespace sandbox
