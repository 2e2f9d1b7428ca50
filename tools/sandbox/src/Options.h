#pragma once

#include "Faults.h"
#include "Settings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace sandbox {

// How the sandbox was started (command line).
struct Options {
    QString host = QStringLiteral("127.0.0.1"); // a loopback address; nothing else is accepted
    quint16 apiPort = 0;                         // 0: any free port
    quint16 accountPort = 0;
    quint16 staticPort = 0;
    quint16 pushPort = 0;
    quint16 controlPort = 0;
    QString dataDir;
    quint64 seed = 1;
    int merchants = 5; // seeded merchants besides the demo account
    QString caCertificate; // with caKey: use this authority instead of the data directory's
    QString caKey;
    QString passwordKey; // PEM private key whose certificate the app encrypts passwords with
    Settings settings;
    QList<Fault> faults;
    bool plainHttp = false; // business API and static pages without TLS (the rest keeps it)
    bool demo = false;
    int demoInterval = 20; // seconds between demo notifications
};

// Parses the command line (args[0] is the program). Gives the options, or nothing with
// *exitCode set: 0 after --help (the help text is in *message), 2 on a bad option (the reason
// is in *message).
std::optional<Options> parseOptions(const QStringList &args, const QString &defaultPasswordKey, QString *message,
                                    int *exitCode);

} // namespace sandbox
