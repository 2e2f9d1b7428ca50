#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

namespace kit::test {

// A certificate and its private key, in PEM.
struct CertificateAndKey {
    QByteArray certificatePem;
    QByteArray keyPem;
    QSslCertificate certificate() const { return QSslCertificate(certificatePem, QSsl::Pem); }
    QSslKey key() const { return QSslKey(keyPem, QSsl::Ec, QSsl::Pem); }
};

// A throwaway certificate authority made in memory (EC P-256, valid from a day ago for a few
// days) that issues server certificates for loopback TLS tests.
//
//   kit::test::TestAuthority ca;
//   kit::test::HttpTestServer server;
//   server.useTls(ca.issue());                        // for "localhost" and 127.0.0.1
//   ca.writeCertificate(dir + "/ca.pem");             // what a client is told to trust
//
// A second TestAuthority is a stranger to the first: a certificate it issues is untrusted by a
// client that trusts only the first.
class TestAuthority {
public:
    explicit TestAuthority(const QString &commonName = QStringLiteral("Belvix Test Authority"));

    const CertificateAndKey &self() const { return ca_; }
    QSslCertificate certificate() const { return ca_.certificate(); }
    // A server certificate for these names (DNS names and IP addresses go in the subject
    // alternative names; the first one is also the common name).
    CertificateAndKey issue(const QStringList &dnsNames = {QStringLiteral("localhost")},
                          const QStringList &ipAddresses = {QStringLiteral("127.0.0.1"), QStringLiteral("::1")}) const;
    bool writeCertificate(const QString &path) const;

private:
    CertificateAndKey ca_;
};

} // namespace kit::test
