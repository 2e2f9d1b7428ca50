#pragma once

#include <QByteArray>

#include <optional>

namespace kit {

// gzip (RFC 1952 wrapper, default level) of a byte array.
QByteArray gzip(const QByteArray &data);
// Inflates gzip or zlib data; nullopt when damaged or larger than maxOutput bytes.
std::optional<QByteArray> gunzip(const QByteArray &data, qsizetype maxOutput = 64 * 1024 * 1024);

} // namespace kit
