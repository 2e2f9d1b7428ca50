#include "kit/web/WebCertificates.h"

#include <QHostAddress>

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace kit {

namespace {

struct WebX509Free {
    void operator()(X509 *x) const { X509_free(x); }
    void operator()(X509_STORE *s) const { X509_STORE_free(s); }
    void operator()(X509_STORE_CTX *c) const { X509_STORE_CTX_free(c); }
    void operator()(STACK_OF(X509) *s) const { sk_X509_pop_free(s, X509_free); }
};

X509 *webX509FromQt(const QSslCertificate &certificate)
{
    const QByteArray der = certificate.toDer();
    const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
    return d2i_X509(nullptr, &p, der.size());
}

} // namespace

bool verifyCertificateChain(const QList<QSslCertificate> &chain, const QList<QSslCertificate> &authorities,
                            const QString &host)
{
    if (chain.isEmpty() || authorities.isEmpty() || host.isEmpty()) return false;
    std::unique_ptr<X509_STORE, WebX509Free> store(X509_STORE_new());
    std::unique_ptr<STACK_OF(X509), WebX509Free> intermediates(sk_X509_new_null());
    std::unique_ptr<X509, WebX509Free> leaf(webX509FromQt(chain.first()));
    if (!store || !intermediates || !leaf) return false;
    for (const QSslCertificate &ca : authorities) {
        std::unique_ptr<X509, WebX509Free> x(webX509FromQt(ca));
        if (x) X509_STORE_add_cert(store.get(), x.get()); // the store takes its own reference
    }
    for (qsizetype i = 1; i < chain.size(); ++i) {
        X509 *x = webX509FromQt(chain.at(i));
        if (x && !sk_X509_push(intermediates.get(), x)) X509_free(x);
    }
    std::unique_ptr<X509_STORE_CTX, WebX509Free> ctx(X509_STORE_CTX_new());
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store.get(), leaf.get(), intermediates.get()) != 1) return false;
    X509_VERIFY_PARAM *param = X509_STORE_CTX_get0_param(ctx.get());
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    const QHostAddress address(host);
    const QByteArray name = host.toUtf8();
    const int named = address.isNull() ? X509_VERIFY_PARAM_set1_host(param, name.constData(), size_t(name.size()))
                                       : X509_VERIFY_PARAM_set1_ip_asc(param, name.constData());
    if (named != 1) return false;
    return X509_verify_cert(ctx.get()) == 1;
}

} // namespace kit
