#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Keys and certificates the sandbox makes for itself (OpenSSL): a test certificate authority
// with a server certificate for its TLS servers, and the RSA key pair whose public half the app
// encrypts passwords with.
//
//   auto ca = sandbox::makeCertificateAuthority("Belvix sandbox test CA", &error);
//   auto server = sandbox::makeServerCertificate(*ca, {"127.0.0.1", "localhost"}, &error);
namespace sandbox {

// A private key and its certificate, both PEM.
struct KeyCertificate {
    QByteArray keyPem;
    QByteArray certificatePem;
};

// A self-signed authority (EC P-256, ten years) that may sign server certificates.
std::optional<KeyCertificate> makeCertificateAuthority(const QString &commonName, QString *error);
// A server certificate (EC P-256, one year) signed by `ca`, valid for the given host names and
// IP addresses (each entry becomes a DNS or IP subject alternative name).
std::optional<KeyCertificate> makeServerCertificate(const KeyCertificate &ca, const QStringList &hosts,
                                                    QString *error);
// A self-signed RSA key pair certificate for password encryption.
std::optional<KeyCertificate> makeRsaKeyCertificate(int bits, const QString &commonName, QString *error);
// A fresh self-signed certificate for an existing private key (PEM).
std::optional<QByteArray> certificateForKey(const QByteArray &keyPem, const QString &commonName, QString *error);

// PEM certificate -> DER; empty on failure.
QByteArray certificateDer(const QByteArray &certificatePem);
// True when `keyPem` holds a private key that OpenSSL can read.
bool isPrivateKey(const QByteArray &keyPem);

// Reverses the app's chunked RSA PKCS#1 v1.5 encryption: the cipher is a whole number of
// key-sized blocks, each decrypted on its own and appended. Empty optional on any failure.
std::optional<QByteArray> rsaDecrypt(const QByteArray &keyPem, const QByteArray &cipher);

} // namespace sandbox
