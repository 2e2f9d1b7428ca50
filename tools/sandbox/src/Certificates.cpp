/*
 * Builds and reads keys and certificates with OpenSSL objects held by unique_ptr owners, so every
 * early return frees what was made. makeCertificate is the shared builder. It sets a random
 * positive serial, validity from a day back for the given days, an O and CN subject and the listed
 * extensions, then signs with SHA-256 by the issuer's key or its own. The public functions feed it
 * a new EC P-256 key (authority, server) or an RSA key and return PEM text. fail turns the pending
 * OpenSSL error into the caller's message.
 */
#include "Certificates.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QHostAddress>

#include <memory>

namespace sandbox {

namespace {

// Binds an OpenSSL free function into the deleter's type, so each owner alias below costs no
// stored pointer.
template <class T, void (*Free)(T *)>
struct Deleter {
    void operator()(T *p) const { Free(p); }
};
using PKey = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using PKeyCtx = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;

// Reads only the oldest queued error, then clears the queue so a later failure cannot report it;
// the text after the colon is empty when nothing was queued.
QString opensslError(const char *what)
{
    const unsigned long e = ERR_get_error();
    char buf[256] = {0};
    if (e) ERR_error_string_n(e, buf, sizeof buf);
    ERR_clear_error();
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLatin1(buf));
}

// Returns nullopt_t so callers can write return fail(...) from functions returning any optional;
// error may be null.
std::nullopt_t fail(QString *error, const char *what)
{
    if (error) *error = opensslError(what);
    return std::nullopt;
}

// The pointer refers into the BIO's own buffer; the QByteArray copies it before the BIO is freed.
QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(n));
}

// Written without a cipher or password; empty on failure.
QByteArray keyToPem(EVP_PKEY *key)
{
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || !PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr)) return {};
    return bioBytes(bio.get());
}

QByteArray certToPem(X509 *cert)
{
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || !PEM_write_bio_X509(bio.get(), cert)) return {};
    return bioBytes(bio.get());
}

// A null key means unreadable; the error queue is cleared so the failure cannot surface in a later
// opensslError.
PKey keyFromPem(const QByteArray &pem)
{
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio) return nullptr;
    PKey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    ERR_clear_error();
    return key;
}

Cert certFromPem(const QByteArray &pem)
{
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio) return nullptr;
    Cert cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    ERR_clear_error();
    return cert;
}

// The value text is parsed against ctx, which names the signer and subject; the key identifier
// extensions read their keys from it.
bool addExtension(X509 *cert, X509V3_CTX *ctx, int nid, const char *value)
{
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value);
    if (!ext) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// Sixteen random bytes with the top bit cleared, so the serial is a positive integer of at most
// 128 bits.
bool setRandomSerial(X509 *cert)
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return false;
    bytes[0] &= 0x7f; // positive
    std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>> bn(BN_bin2bn(bytes, sizeof bytes, nullptr));
    return bn && BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert));
}

// A certificate for `key`, named `commonName`, signed by `issuerKey` (self-signed when
// `issuer` is null); `extensions` are (nid, value) pairs in the order they must be added.
Cert makeCertificate(EVP_PKEY *key, const QString &commonName, X509 *issuer, EVP_PKEY *issuerKey, long days,
                     std::initializer_list<std::pair<int, QByteArray>> extensions)
{
    Cert cert(X509_new());
    // Version value 2 means X.509 v3, which extensions require.
    if (!cert || X509_set_version(cert.get(), 2) != 1 || !setRandomSerial(cert.get())) return nullptr;
    // notBefore lies 24 hours before now, so a client whose clock runs a little behind already
    // accepts it; 3650 days puts notAfter about ten years ahead.
    if (!X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24L * 3600)
        || !X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * 24L * 3600))
        return nullptr;
    if (X509_set_pubkey(cert.get(), key) != 1) return nullptr;
    X509_NAME *name = X509_get_subject_name(cert.get());
    const QByteArray cn = commonName.toUtf8();
    if (X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>("Belvix sandbox"),
                                   -1, -1, 0) != 1
        || X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cn.constData()),
                                      -1, -1, 0) != 1)
        return nullptr;
    // With no issuer the certificate names itself as issuer and, below, signs with its own key.
    X509 *signer = issuer ? issuer : cert.get();
    if (X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) != 1) return nullptr;
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context is set before any extension is added, since the key identifiers are derived from
    // the signer and subject it names.
    X509V3_set_ctx(&ctx, signer, cert.get(), nullptr, nullptr, 0);
    for (const auto &[nid, value] : extensions) {
        if (!addExtension(cert.get(), &ctx, nid, value.constData())) return nullptr;
    }
    if (X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) <= 0) return nullptr;
    return cert;
}

PKey makeEcKey()
{
    return PKey(EVP_EC_gen("P-256"));
}

} // namespace

std::optional<KeyCertificate> makeCertificateAuthority(const QString &commonName, QString *error)
{
    PKey key = makeEcKey();
    if (!key) return fail(error, "CA key");
    // The subject key identifier must precede the authority key identifier: with keyid:always on a
    // self-signed certificate the signer is this certificate, whose identifier has to exist
    // already.
    Cert cert = makeCertificate(key.get(), commonName, nullptr, nullptr, 3650,
                                {{NID_basic_constraints, "critical,CA:TRUE"},
                                 {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                 {NID_subject_key_identifier, "hash"},
                                 {NID_authority_key_identifier, "keyid:always"}});
    if (!cert) return fail(error, "CA certificate");
    return KeyCertificate{keyToPem(key.get()), certToPem(cert.get())};
}

std::optional<KeyCertificate> makeServerCertificate(const KeyCertificate &ca, const QStringList &hosts, QString *error)
{
    PKey caKey = keyFromPem(ca.keyPem);
    Cert caCert = certFromPem(ca.certificatePem);
    if (!caKey || !caCert) {
        if (error) *error = QStringLiteral("the certificate authority's key or certificate is unreadable");
        return std::nullopt;
    }
    // A key and a certificate that each parse but do not belong together are refused before
    // anything is signed.
    if (X509_check_private_key(caCert.get(), caKey.get()) != 1) {
        if (error) *error = QStringLiteral("the certificate authority's key does not match its certificate");
        ERR_clear_error();
        return std::nullopt;
    }
    QStringList names;
    for (const QString &h : hosts) {
        QHostAddress address;
        names << (address.setAddress(h) ? QStringLiteral("IP:") : QStringLiteral("DNS:")) + h;
    }
    PKey key = makeEcKey();
    if (!key) return fail(error, "server key");
    // The common name is the first host, or localhost when the list is empty.
    Cert cert = makeCertificate(key.get(), hosts.value(0, QStringLiteral("localhost")), caCert.get(), caKey.get(), 365,
                                {{NID_basic_constraints, "critical,CA:FALSE"},
                                 {NID_key_usage, "critical,digitalSignature"},
                                 {NID_ext_key_usage, "serverAuth"},
                                 {NID_subject_key_identifier, "hash"},
                                 {NID_authority_key_identifier, "keyid:always"},
                                 {NID_subject_alt_name, names.join(QLatin1Char(',')).toLatin1()}});
    if (!cert) return fail(error, "server certificate");
    return KeyCertificate{keyToPem(key.get()), certToPem(cert.get())};
}

std::optional<QByteArray> certificateForKey(const QByteArray &keyPem, const QString &commonName, QString *error)
{
    PKey key = keyFromPem(keyPem);
    if (!key) {
        if (error) *error = QStringLiteral("unreadable private key");
        return std::nullopt;
    }
    // Self-signed, not a CA, and limited to key encipherment, matching a key used to encrypt
    // passwords.
    Cert cert = makeCertificate(key.get(), commonName, nullptr, nullptr, 3650,
                                {{NID_basic_constraints, "critical,CA:FALSE"},
                                 {NID_key_usage, "critical,keyEncipherment"},
                                 {NID_subject_key_identifier, "hash"}});
    if (!cert) return fail(error, "key certificate");
    return certToPem(cert.get());
}

std::optional<KeyCertificate> makeRsaKeyCertificate(int bits, const QString &commonName, QString *error)
{
    PKey key(EVP_RSA_gen(static_cast<unsigned int>(bits)));
    if (!key) return fail(error, "RSA key");
    // The key goes through PEM so certificateForKey can read it back; that call sets error itself
    // on failure.
    const QByteArray keyPem = keyToPem(key.get());
    auto cert = certificateForKey(keyPem, commonName, error);
    if (!cert) return std::nullopt;
    return KeyCertificate{keyPem, *cert};
}

QByteArray certificateDer(const QByteArray &certificatePem)
{
    Cert cert = certFromPem(certificatePem);
    if (!cert) return {};
    unsigned char *out = nullptr;
    // i2d_X509 allocates out because it starts null; the bytes are copied and the buffer freed
    // with OPENSSL_free.
    const int n = i2d_X509(cert.get(), &out);
    if (n <= 0) return {};
    QByteArray der(reinterpret_cast<const char *>(out), n);
    OPENSSL_free(out);
    return der;
}

bool isPrivateKey(const QByteArray &keyPem)
{
    return keyFromPem(keyPem) != nullptr;
}

std::optional<QByteArray> rsaDecrypt(const QByteArray &keyPem, const QByteArray &cipher)
{
    PKey key = keyFromPem(keyPem);
    // Only RSA keys pass; k is the modulus size in bytes, e.g. 256 for a 2048-bit key, so a
    // 512-byte cipher is two blocks and a 300-byte one is refused.
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return std::nullopt;
    const int k = EVP_PKEY_get_size(key.get());
    if (k <= 0 || cipher.size() % k != 0) return std::nullopt;
    PKeyCtx ctx(EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) <= 0
        || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0) {
        ERR_clear_error();
        return std::nullopt;
    }
    // Newer OpenSSL answers a bad block with made-up bytes instead of an error; the sandbox
    // wants to tell a wrong key from a wrong password. (Older versions lack the switch.)
    EVP_PKEY_CTX_ctrl_str(ctx.get(), "rsa_pkcs1_implicit_rejection", "0");
    // The switch's setter may fail on versions that lack it; clearing the queue keeps that error
    // out of later reports.
    ERR_clear_error();
    QByteArray plain;
    QByteArray block(k, Qt::Uninitialized);
    for (qsizetype at = 0; at < cipher.size(); at += k) {
        // outLen is reset to the block size before each call, since decrypt overwrites it with
        // that block's plaintext length.
        size_t outLen = size_t(k);
        if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char *>(block.data()), &outLen,
                             reinterpret_cast<const unsigned char *>(cipher.constData() + at), size_t(k))
            <= 0) {
            ERR_clear_error();
            return std::nullopt;
        }
        // Padding is stripped per block, so plain is shorter than cipher; any bad block empties
        // the whole result.
        plain.append(block.constData(), qsizetype(outLen));
    }
    return plain;
}

} // namespace sandbox
