// belvix-sandbox-keygen --key KEY.pem --certificate CERT.der
//
// Makes the development key pair whose certificate the app ships to encrypt sign-in
// passwords: an RSA key (kept when KEY.pem exists already, so rebuilds keep it) and a fresh
// self-signed certificate for it in DER form. The key file gets mode 0600.
#include "Certificates.h"

#include "kit/core/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype k = args.indexOf(QStringLiteral("--key"));
    const qsizetype c = args.indexOf(QStringLiteral("--certificate"));
    if (args.size() != 5 || k < 0 || c < 0 || k + 1 >= args.size() || c + 1 >= args.size()) {
        std::fputs("usage: belvix-sandbox-keygen --key KEY.pem --certificate CERT.der\n", stderr);
        return 2;
    }
    const QString keyPath = args[k + 1];
    const QString certPath = args[c + 1];
    const QString name = QStringLiteral("Belvix sandbox password key");

    QString error;
    QByteArray keyPem;
    QFile existing(keyPath);
    if (existing.open(QIODevice::ReadOnly)) keyPem = existing.readAll();
    if (!sandbox::isPrivateKey(keyPem)) {
        const auto made = sandbox::makeRsaKeyCertificate(2048, name, &error);
        if (!made || !kit::Paths::writePrivateFile(keyPath, made->keyPem)) {
            std::fprintf(stderr, "belvix-sandbox-keygen: cannot make %s: %s\n", qPrintable(keyPath), qPrintable(error));
            return 1;
        }
        keyPem = made->keyPem;
    }
    const auto cert = sandbox::certificateForKey(keyPem, name, &error);
    const QByteArray der = cert ? sandbox::certificateDer(*cert) : QByteArray();
    if (der.isEmpty() || !QDir().mkpath(QFileInfo(certPath).absolutePath())) {
        std::fprintf(stderr, "belvix-sandbox-keygen: %s\n", qPrintable(error));
        return 1;
    }
    QFile out(certPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(der) != der.size()) {
        std::fprintf(stderr, "belvix-sandbox-keygen: cannot write %s\n", qPrintable(certPath));
        return 1;
    }
    return 0;
}
