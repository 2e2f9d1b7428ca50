/*
 * Loads a certificate into an optional key and encrypts through kit::crypto::rsaEncrypt; a
 * missing, unreadable or unusable certificate leaves the key absent, and every encryption after
 * that gives null.
 */
#include "foundation/tools/RSAEncryptor.h"

#include "kit/core/Bundle.h"
#include "kit/security/Crypto.h"

#include <QFile>

RSAEncryptor::RSAEncryptor()
{
    loadPublicKeyFromFile(kit::Bundle::resourcePath(QStringLiteral("ios_public_key"), QStringLiteral("der")));
}

void RSAEncryptor::loadPublicKeyFromFile(const QString &path)
{
    QFile file(path);
    // An empty path or a failed open yields an empty certificate, which clears any key loaded
    // before.
    const bool readable = !path.isEmpty() && file.open(QIODevice::ReadOnly);
    loadPublicKeyFromData(readable ? file.readAll() : QByteArray());
}

void RSAEncryptor::loadPublicKeyFromData(const QByteArray &certificate)
{
    publicKey_ = getPublicKeyRefrenceFromeData(certificate);
}

std::optional<QByteArray> RSAEncryptor::getPublicKeyRefrenceFromeData(const QByteArray &certificate)
{
    // The trust of the certificate is not evaluated: it only carries the account server's key.
    if (certificate.isEmpty() || !kit::crypto::rsaEncrypt(QByteArray(), certificate)) return std::nullopt;
    // A certificate that passes the trial encryption of empty data is kept whole as the key.
    return certificate;
}

QString RSAEncryptor::rsaEncryptString(const QString &text) const
{
    const QByteArray cipher = rsaEncryptData(text.toUtf8());
    // Null means no key or failed encryption; empty comes only from empty input, so "" gives "",
    // not null.
    if (cipher.isNull()) return QString();
    if (cipher.isEmpty()) return QStringLiteral("");
    return QString::fromLatin1(cipher.toBase64());
}

QByteArray RSAEncryptor::rsaEncryptData(const QByteArray &data) const
{
    if (!publicKey_) return QByteArray();
    if (data.isEmpty()) return QByteArray("");
    return kit::crypto::rsaEncrypt(data, *publicKey_).value_or(QByteArray());
}
