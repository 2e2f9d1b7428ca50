/*
 * Makes a self-signed EC certificate authority in memory and signs server certificates with it
 * through OpenSSL. The constructor keeps the authority only as PEM text. Each issue() parses that
 * text back, makes a fresh key and certificate for the server, and signs it with the authority's
 * key. A step wrapped in check() throws std::runtime_error when it fails, rather than giving a
 * partial result.
 */
#include "support/TestAuthority.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace kit::test {

namespace {

// Deleter for the unique_ptr wrappers, with one overload per OpenSSL type, so every exit path, a
// thrown check() included, frees what was made.
struct Free {
    void operator()(EVP_PKEY *p) const { EVP_PKEY_free(p); }
    void operator()(X509 *p) const { X509_free(p); }
    void operator()(BIO *p) const { BIO_free(p); }
    void operator()(X509_EXTENSION *p) const { X509_EXTENSION_free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Cert = std::unique_ptr<X509, Free>;

void check(bool ok, const char *what)
{
    if (!ok) throw std::runtime_error(std::string("test authority: ") + what);
}

QByteArray bioText(BIO *bio)
{
    char *data = nullptr;
    // Copies what was written into the memory BIO; the BIO still owns its buffer, so the copy must
    // be made before the BIO is freed.
    const long n = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(n));
}

QByteArray pemOf(X509 *cert)
{
    std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
    check(PEM_write_bio_X509(bio.get(), cert) == 1, "write certificate");
    return bioText(bio.get());
}

QByteArray pemOf(EVP_PKEY *key)
{
    std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
    check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "write key");
    return bioText(bio.get());
}

Key readKey(const QByteArray &pem)
{
    std::unique_ptr<BIO, Free> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    return Key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

Cert readCert(const QByteArray &pem)
{
    std::unique_ptr<BIO, Free> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    return Cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

void addExtension(X509 *cert, X509 *issuer, int nid, const QByteArray &value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    // The context names the issuer and the subject, so the subject and authority key identifiers
    // can be derived; the subject's public key must already be set, as makeCertificate() does.
    std::unique_ptr<X509_EXTENSION, Free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.constData()));
    check(ext != nullptr, "extension");
    check(X509_add_ext(cert, ext.get(), -1) == 1, "add extension");
}

Cert makeCertificate(EVP_PKEY *key, const QString &commonName)
{
    Cert cert(X509_new());
    check(cert != nullptr, "new certificate");
    // Version field 2 means an X.509 v3 certificate, which extensions require.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clears the top bit so the 16 random bytes read as a positive ASN.1 integer.
    serial[0] &= 0x7f;
    BIGNUM *bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Valid from one day ago (-86400 s) to seven days ahead (604800 s), so a small clock
    // difference does not make a fresh certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24 * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME *name = X509_get_subject_name(cert.get());
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cn.constData()), -1, -1, 0);
    return cert;
}

Key newKey()
{
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key");
    return key;
}

} // namespace

TestAuthority::TestAuthority(const QString &commonName)
{
    Key key = newKey();
    Cert cert = makeCertificate(key.get(), commonName);
    // Issuer equals subject: the authority signs itself below with its own key.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get()));
    addExtension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(cert.get(), cert.get(), NID_subject_key_identifier, "hash");
    // Signed last, after every extension, since the signature covers the whole certificate.
    check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "sign authority");
    ca_ = CertificateAndKey{pemOf(cert.get()), pemOf(key.get())};
}

CertificateAndKey TestAuthority::issue(const QStringList &dnsNames, const QStringList &ipAddresses) const
{
    // The authority is kept only as PEM, so each call parses it again.
    Key caKey = readKey(ca_.keyPem);
    Cert caCert = readCert(ca_.certificatePem);
    check(caKey && caCert, "read authority");

    Key key = newKey();
    const QString cn = !dnsNames.isEmpty() ? dnsNames.first() : (!ipAddresses.isEmpty() ? ipAddresses.first() : QStringLiteral("server"));
    Cert cert = makeCertificate(key.get(), cn);
    X509_set_issuer_name(cert.get(), X509_get_subject_name(caCert.get()));
    addExtension(cert.get(), caCert.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), caCert.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
    addExtension(cert.get(), caCert.get(), NID_ext_key_usage, "serverAuth");
    addExtension(cert.get(), caCert.get(), NID_subject_key_identifier, "hash");
    addExtension(cert.get(), caCert.get(), NID_authority_key_identifier, "keyid:always");
    QStringList alt;
    for (const QString &n : dnsNames) alt << QStringLiteral("DNS:") + n;
    for (const QString &ip : ipAddresses) alt << QStringLiteral("IP:") + ip;
    if (!alt.isEmpty()) addExtension(cert.get(), caCert.get(), NID_subject_alt_name, alt.join(',').toUtf8());
    check(X509_sign(cert.get(), caKey.get(), EVP_sha256()) > 0, "sign server");
    return CertificateAndKey{pemOf(cert.get()), pemOf(key.get())};
}

bool TestAuthority::writeCertificate(const QString &path) const
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // True only when every byte of the PEM was written.
    return f.write(ca_.certificatePem) == ca_.certificatePem.size();
}

} // namespace kit::test
