/*
 * Checks a server's certificate chain against given authorities with OpenSSL functions taken from
 * kit's table. Each Qt certificate is parsed again from DER into an X509, the authorities fill a
 * fresh store, the rest of the chain becomes untrusted intermediates, and X509_verify_cert runs
 * with the server purpose and the host name or address set. Each OpenSSL object is held by a
 * unique_ptr with WebX509Free, so every early return frees what was made, and any failure gives
 * false.
 */
#include "kit/web/WebCertificates.h"

#include "kit/security/OpenSsl.h"

#include <QHostAddress>

#include <memory>

namespace kit {

namespace {

struct WebX509Free {
    const openssl::Functions *ssl;
    void operator()(X509 *x) const { ssl->X509_free(x); }
    void operator()(X509_STORE *s) const { ssl->X509_STORE_free(s); }
    void operator()(X509_STORE_CTX *c) const { ssl->X509_STORE_CTX_free(c); }
    // Frees every X509 still in the stack along with it, so the stack owns each certificate
    // pushed.
    void operator()(OPENSSL_STACK *s) const { ssl->OPENSSL_sk_pop_free(s, reinterpret_cast<OPENSSL_sk_freefunc>(ssl->X509_free)); }
};

X509 *webX509FromQt(const openssl::Functions *ssl, const QSslCertificate &certificate)
{
    const QByteArray der = certificate.toDer();
    const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
    // Null when the DER does not parse; the leaf then fails the check, while an authority or
    // intermediate is skipped.
    return ssl->d2i_X509(nullptr, &p, der.size());
}

} // namespace

bool verifyCertificateChain(const QList<QSslCertificate> &chain, const QList<QSslCertificate> &authorities,
                            const QString &host)
{
    // Empty input refuses rather than verifies.
    if (chain.isEmpty() || authorities.isEmpty() || host.isEmpty()) return false;
    const openssl::Functions *ssl = openssl::functions();
    if (!ssl) return false; // nothing to check with: refused
    const WebX509Free free{ssl};
    std::unique_ptr<X509_STORE, WebX509Free> store(ssl->X509_STORE_new(), free);
    std::unique_ptr<OPENSSL_STACK, WebX509Free> intermediates(ssl->OPENSSL_sk_new_null(), free);
    std::unique_ptr<X509, WebX509Free> leaf(webX509FromQt(ssl, chain.first()), free);
    if (!store || !intermediates || !leaf) return false;
    for (const QSslCertificate &ca : authorities) {
        std::unique_ptr<X509, WebX509Free> x(webX509FromQt(ssl, ca), free);
        // An authority that fails to parse is left out, not fatal.
        if (x) ssl->X509_STORE_add_cert(store.get(), x.get()); // the store takes its own reference
    }
    for (qsizetype i = 1; i < chain.size(); ++i) {
        X509 *x = webX509FromQt(ssl, chain.at(i));
        // On a failed push the certificate is freed here; on success the stack owns it.
        if (x && !ssl->OPENSSL_sk_push(intermediates.get(), x)) ssl->X509_free(x);
    }
    std::unique_ptr<X509_STORE_CTX, WebX509Free> ctx(ssl->X509_STORE_CTX_new(), free);
    // STACK_OF(X509) is a typed view of the untyped OPENSSL_STACK, hence the cast.
    auto *others = reinterpret_cast<STACK_OF(X509) *>(intermediates.get());
    if (!ctx || ssl->X509_STORE_CTX_init(ctx.get(), store.get(), leaf.get(), others) != 1) return false;
    X509_VERIFY_PARAM *param = ssl->X509_STORE_CTX_get0_param(ctx.get());
    ssl->X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    const QHostAddress address(host);
    const QByteArray name = host.toUtf8();
    const int named = address.isNull() ? ssl->X509_VERIFY_PARAM_set1_host(param, name.constData(), size_t(name.size()))
                                       : ssl->X509_VERIFY_PARAM_set1_ip_asc(param, name.constData());
    if (named != 1) return false;
    // Only 1 means verified; 0 or a negative result both refuse.
    return ssl->X509_verify_cert(ctx.get()) == 1;
}

} // namespace kit
