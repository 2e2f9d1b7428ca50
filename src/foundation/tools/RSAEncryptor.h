#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Encrypts the merchant's password for the account server with the RSA public key of the
// certificate shipped as resource "ios_public_key" (DER): PKCS#1 v1.5 in chunks of
// key size - 11 bytes, one key-size block per chunk.
//
//   RSAEncryptor rsa;
//   QString cipher = rsa.rsaEncryptString(password); // Base64; null without a usable key
//
// One object per sign-in; any thread.
class RSAEncryptor {
public:
    RSAEncryptor(); // loads the bundled certificate

    void loadPublicKeyFromFile(const QString &path);
    void loadPublicKeyFromData(const QByteArray &certificate);
    // The certificate when it is a DER X.509 certificate with an RSA key; nullopt otherwise.
    static std::optional<QByteArray> getPublicKeyRefrenceFromeData(const QByteArray &certificate);
    const std::optional<QByteArray> &getPublicKey() const { return publicKey_; }

    // Base64 of the encrypted UTF-8 bytes; null when there is no key or encryption fails.
    QString rsaEncryptString(const QString &text) const;
    // The concatenated cipher blocks; empty (not null) for empty input; null on any failure.
    QByteArray rsaEncryptData(const QByteArray &data) const;

private:
    std::optional<QByteArray> publicKey_;
};
