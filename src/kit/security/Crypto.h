#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "kit/core/Error.h"

// Digests and public-key encryption used by sign-in and the device identifier.
//
//   QString sign = kit::crypto::md5Hex(text.toUtf8());            // lower-case hex
//   auto cipher = kit::crypto::rsaEncrypt(password.toUtf8(), der); // PKCS#1 v1.5, chunked
//
// Pure functions, callable from any thread.
namespace kit::crypto {

QByteArray md5(const QByteArray &data);
QString md5Hex(const QByteArray &data, bool upperCase = false);

// Encrypts with the RSA public key of a DER-encoded X.509 certificate, PKCS#1 v1.5 padding.
// Input longer than one block (key size - 11 bytes) is split into blocks whose ciphertexts are
// concatenated, each one key-size long. nullopt (and *error set) when the certificate is not an
// RSA certificate or encryption fails.
std::optional<QByteArray> rsaEncrypt(const QByteArray &plain, const QByteArray &derCertificate, Error *error = nullptr);

} // namespace kit::crypto
