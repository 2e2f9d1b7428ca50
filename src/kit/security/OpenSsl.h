#pragma once

#include "kit/core/SystemLibrary.h"

#include <QString>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

// OpenSSL's libcrypto, loaded the first time one of its functions is needed. Linked into the
// program, its loading and relocation would cost every start-up before the first frame, for
// what only a sign-in, a web page's certificate or a named authority needs (Qt's TLS back end
// loads the same library off the main thread when the first connection is made ready).
//
//   const kit::openssl::Functions *ssl = kit::openssl::functions(&why);
//   if (!ssl) return fail(why);
//   X509 *cert = ssl->d2i_X509(nullptr, &p, size);
//
// The headers give the types; the functions are only those below, taken from the library the
// headers belong to. Callable from any thread.
namespace kit::openssl {

#define KIT_OPENSSL_FUNCTIONS(F)                                                                                       \
    F(BIO_free)                                                                                                        \
    F(BIO_new_mem_buf)                                                                                                 \
    F(ERR_clear_error)                                                                                                 \
    F(EVP_PKEY_CTX_free)                                                                                               \
    F(EVP_PKEY_CTX_new)                                                                                                \
    F(EVP_PKEY_CTX_set_rsa_padding)                                                                                    \
    F(EVP_PKEY_encrypt)                                                                                                \
    F(EVP_PKEY_encrypt_init)                                                                                           \
    F(EVP_PKEY_free)                                                                                                   \
    F(EVP_PKEY_get_base_id)                                                                                            \
    F(EVP_PKEY_get_size)                                                                                               \
    F(OPENSSL_thread_stop)                                                                                             \
    F(OPENSSL_sk_new_null)                                                                                             \
    F(OPENSSL_sk_pop_free)                                                                                             \
    F(OPENSSL_sk_push)                                                                                                 \
    F(PEM_read_bio_X509)                                                                                               \
    F(X509_STORE_CTX_free)                                                                                             \
    F(X509_STORE_CTX_get0_param)                                                                                       \
    F(X509_STORE_CTX_init)                                                                                             \
    F(X509_STORE_CTX_new)                                                                                              \
    F(X509_STORE_add_cert)                                                                                             \
    F(X509_STORE_free)                                                                                                 \
    F(X509_STORE_new)                                                                                                  \
    F(X509_VERIFY_PARAM_set1_host)                                                                                     \
    F(X509_VERIFY_PARAM_set1_ip_asc)                                                                                   \
    F(X509_VERIFY_PARAM_set_purpose)                                                                                   \
    F(X509_free)                                                                                                       \
    F(X509_get_pubkey)                                                                                                 \
    F(X509_verify_cert)                                                                                                \
    F(d2i_X509)

struct Functions {
    KIT_OPENSSL_FUNCTIONS(KIT_FUNCTION_TABLE_MEMBER)
};

// The functions, loaded at the first call; null when the library or one of them is missing,
// with why in *why (the same answer every time).
const Functions *functions(QString *why = nullptr);

// Frees what the library keeps for the calling thread (its error queue, its random number
// generators), which it would otherwise free only once the thread has ended. A thread of ours
// that used the library, directly or through Qt's TLS back end, calls it as the last thing
// before it reports its work done: Qt's threads are waited for before they have ended, so a
// program that ends right after may clean the library up first, and what it kept for that
// thread is then never freed. The library sets itself up again for the thread if it is used
// there later. Nothing without the library.
void releaseThreadState();

} // namespace kit::openssl
