#pragma once

#include <QByteArray>

#include <optional>

namespace sandbox {

// The log upload's field encoding: standard Base64 (strict alphabet) of gzip. Nothing when
// either step fails or the text would pass 32 MiB (uploads come from outside).
std::optional<QByteArray> decodeUploadField(const QByteArray &base64);

} // namespace sandbox
