#pragma once

#include <QByteArray>

#include <memory>

typedef struct evp_pkey_st EVP_PKEY;

namespace kit::test {

// A throwaway RSA key pair with a self-signed certificate, made with OpenSSL for tests that need
// to decrypt what the app encrypts, or to serve TLS.
struct TestKeyPair {
    std::shared_ptr<EVP_PKEY> key;
    QByteArray certificateDer;
    QByteArray certificatePem;
    QByteArray privateKeyPem;
};

TestKeyPair makeTestKeyPair(int bits = 1024, const QByteArray &commonName = "belvix-test");
// PKCS#1 v1.5 decryption of consecutive key-size blocks with the pair's private key.
QByteArray rsaDecryptBlocks(const TestKeyPair &pair, const QByteArray &cipher);

} // namespace kit::test
