#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

namespace kit {

// Whether `chain` (the server's certificate first, then the intermediates it sent) leads to one
// of `authorities` and the server's certificate is valid now and names `host` (a DNS name or an
// IP address). Any thread.
bool verifyCertificateChain(const QList<QSslCertificate> &chain, const QList<QSslCertificate> &authorities,
                            const QString &host);

} // namespace kit
