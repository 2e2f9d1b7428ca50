/*
 * Runs `dbus-run-session` with a shell that prints the bus address and then blocks reading its own
 * input, so the private bus lives until the destructor closes that input. start() must come before
 * connect(), which dials the address start() read. Every connection made is recorded, so the
 * destructor can drop them all before the daemon goes.
 */
#include "support/PrivateSessionBus.h"

#include "support/ProcessEvents.h"

#include <QUuid>

namespace kit::test {

PrivateSessionBus::~PrivateSessionBus()
{
    // Dropped first, while the bus they point at still runs.
    for (const QString &name : names_) QDBusConnection::disconnectFromBus(name);
    if (process_.state() == QProcess::NotRunning) return;
    // The shell ends when its input does, and the bus daemon with it.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished();
    }
}

bool PrivateSessionBus::start(int deadlineMs)
{
    process_.setProgram(QStringLiteral("dbus-run-session"));
    // The `read` keeps the shell, and so the session and its daemon, alive until its input is
    // closed.
    process_.setArguments({QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                           QStringLiteral("echo \"$DBUS_SESSION_BUS_ADDRESS\"; read -r _")});
    process_.start();
    if (!process_.waitForStarted()) {
        error_ = QStringLiteral("dbus-run-session did not start (%1)").arg(process_.errorString());
        return false;
    }
    // Stops waiting once a line is ready or the process has ended; on a deadline or an early exit,
    // readLine() gives nothing and the empty address is reported below.
    waitFor([&] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; }, deadlineMs);
    address_ = QString::fromUtf8(process_.readLine()).trimmed();
    if (address_.isEmpty()) {
        error_ = QStringLiteral("the private bus gave no address: %1")
                     .arg(QString::fromUtf8(process_.readAllStandardError()));
        return false;
    }
    return true;
}

QDBusConnection PrivateSessionBus::connect(const QString &name)
{
    // Unique across the whole test program: Qt keeps named connections per process.
    const QString unique = name + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Kept so the destructor disconnects it.
    names_ << unique;
    return QDBusConnection::connectToBus(address_, unique);
}

} // namespace kit::test
