/*
 * Wraps Qt's MD5 hashing, and RSA encryption through the OpenSSL function table from
 * openssl::functions(). rsaEncrypt() parses the certificate, takes its RSA public key, sets PKCS#1
 * v1.5 padding and encrypts the input block by block. unique_ptr deleters free the certificate,
 * key and context on every return path.
 */
#include "kit/security/Crypto.h"

#include "kit/security/OpenSsl.h"

#include <QCryptographicHash>

#include <memory>

namespace kit::crypto {

namespace {
Error cryptoError(qint64 code, const QString &text)
{
    return Error{QStringLiteral("kit.crypto"), code, text, {}};
}
} // namespace

QByteArray md5(const QByteArray &data) { return QCryptographicHash::hash(data, QCryptographicHash::Md5); }

QString md5Hex(const QByteArray &data, bool upperCase)
{
    const QString hex = QString::fromLatin1(md5(data).toHex());
    return upperCase ? hex.toUpper() : hex;
}

std::optional<QByteArray> rsaEncrypt(const QByteArray &plain, const QByteArray &der, Error *error)
{
    // Every failure goes through here: error is optional, and the return is always nullopt.
    auto fail = [error](qint64 code, const QString &text) -> std::optional<QByteArray> {
        if (error) *error = cryptoError(code, text);
        return std::nullopt;
    };
    QString why;
    const openssl::Functions *ssl = openssl::functions(&why);
    // No function table was returned; the text that openssl::functions() left in why becomes the
    // error text.
    if (!ssl) return fail(5, why);
    const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
    std::unique_ptr<X509, decltype(ssl->X509_free)> cert(ssl->d2i_X509(nullptr, &p, der.size()), ssl->X509_free);
    if (!cert) return fail(1, QStringLiteral("not a DER certificate"));
    std::unique_ptr<EVP_PKEY, decltype(ssl->EVP_PKEY_free)> key(ssl->X509_get_pubkey(cert.get()), ssl->EVP_PKEY_free);
    if (!key || ssl->EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return fail(2, QStringLiteral("certificate has no RSA key"));

    const int keyBytes = ssl->EVP_PKEY_get_size(key.get());
    // For a 2048-bit key, keyBytes is 256 and block is 245. A 500-byte input is then encrypted as
    // 245, 245 and 10 bytes, giving 768 bytes of ciphertext.
    const int block = keyBytes - 11; // PKCS#1 v1.5 padding takes at least 11 bytes
    if (block <= 0) return fail(2, QStringLiteral("RSA key too small"));

    std::unique_ptr<EVP_PKEY_CTX, decltype(ssl->EVP_PKEY_CTX_free)> ctx(ssl->EVP_PKEY_CTX_new(key.get(), nullptr),
                                                                        ssl->EVP_PKEY_CTX_free);
    if (!ctx || ssl->EVP_PKEY_encrypt_init(ctx.get()) <= 0
        || ssl->EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
        return fail(3, QStringLiteral("cannot set up RSA encryption"));

    QByteArray out;
    // An empty input still gives one block, as a single encryption of nothing would.
    qsizetype offset = 0;
    do {
        const qsizetype n = std::min<qsizetype>(block, plain.size() - offset);
        size_t outLen = size_t(keyBytes);
        QByteArray chunk(keyBytes, Qt::Uninitialized);
        if (ssl->EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char *>(chunk.data()), &outLen,
                                  reinterpret_cast<const unsigned char *>(plain.constData() + offset), size_t(n)) <= 0)
            return fail(4, QStringLiteral("RSA encryption failed"));
        // EVP_PKEY_encrypt sets outLen to the bytes it wrote, so the chunk is trimmed to that
        // before it is appended.
        chunk.resize(qsizetype(outLen));
        out += chunk;
        offset += n;
    } while (offset < plain.size());
    return out;
}

} // namespace kit::crypto
