/*
 * Generates an RSA key with a self-signed certificate, exports both as DER and PEM, and decrypts
 * ciphertext made of whole key-size blocks. makeTestKeyPair keeps the key in a shared_ptr so that
 * rsaDecryptBlocks can use it later through the same pair.
 */
#include "support/TestCertificates.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace kit::test {

namespace {
QByteArray bioBytes(BIO *bio)
{
    BUF_MEM *mem = nullptr;
    BIO_get_mem_ptr(bio, &mem);
    // Copies the memory BIO's whole buffer; the BIO keeps ownership of it.
    return QByteArray(mem->data, qsizetype(mem->length));
}
} // namespace

TestKeyPair makeTestKeyPair(int bits, const QByteArray &commonName)
{
    TestKeyPair pair;
    EVP_PKEY *raw = EVP_RSA_gen(unsigned(bits));
    // The shared_ptr owns the key from here and frees it with EVP_PKEY_free; raw stays a borrowed
    // pointer.
    pair.key.reset(raw, EVP_PKEY_free);

    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from one hour ago for 365 days.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600L * 24 * 365);
    X509_set_pubkey(cert.get(), raw);
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>(commonName.constData()), -1, -1, 0);
    // The issuer is the subject's own name, and the key signs its own certificate.
    X509_set_issuer_name(cert.get(), name);
    X509_sign(cert.get(), raw, EVP_sha256());

    unsigned char *der = nullptr;
    // With der null, i2d_X509 allocates the output, which OPENSSL_free releases after the copy.
    const int len = i2d_X509(cert.get(), &der);
    pair.certificateDer = QByteArray(reinterpret_cast<const char *>(der), len);
    OPENSSL_free(der);

    std::unique_ptr<BIO, decltype(&BIO_free)> certBio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(certBio.get(), cert.get());
    pair.certificatePem = bioBytes(certBio.get());
    std::unique_ptr<BIO, decltype(&BIO_free)> keyBio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PrivateKey(keyBio.get(), raw, nullptr, nullptr, 0, nullptr, nullptr);
    pair.privateKeyPem = bioBytes(keyBio.get());
    return pair;
}

QByteArray rsaDecryptBlocks(const TestKeyPair &pair, const QByteArray &cipher)
{
    const int keyBytes = EVP_PKEY_get_size(pair.key.get());
    QByteArray out;
    // Walks whole blocks only: with a 1024-bit key keyBytes is 128, so 256 bytes give two blocks,
    // and a 300-byte input leaves its last 44 bytes unread.
    for (qsizetype off = 0; off + keyBytes <= cipher.size(); off += keyBytes) {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(pair.key.get(), nullptr),
                                                                         EVP_PKEY_CTX_free);
        EVP_PKEY_decrypt_init(ctx.get());
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING);
        // len is the buffer size going in and the plaintext length coming out; PKCS#1 v1.5 padding
        // takes at least 11 bytes, so a 128-byte block yields at most 117.
        size_t len = size_t(keyBytes);
        QByteArray block(keyBytes, Qt::Uninitialized);
        // A single failing block makes the whole result empty.
        if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char *>(block.data()), &len,
                             reinterpret_cast<const unsigned char *>(cipher.constData() + off), size_t(keyBytes)) <= 0)
            return {};
        out += block.left(qsizetype(len));
    }
    return out;
}

} // namespace kit::test
