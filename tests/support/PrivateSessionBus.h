#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

namespace kit::test {

// A session bus of the test's own: `dbus-run-session` runs a private bus daemon for as long as
// this object lives, so a test can own well-known names (a notification service) without a
// desktop, as root and without a display. connect() opens one more connection to it; each has
// its own unique name, as separate programs would.
//
//   kit::test::PrivateSessionBus bus;
//   ASSERT_TRUE(bus.start()) << qPrintable(bus.errorText());
//   QDBusConnection service = bus.connect("service");
//   QDBusConnection client = bus.connect("client");
//
// Main thread only.
class PrivateSessionBus {
public:
    PrivateSessionBus() = default;
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // Starts the bus and reads its address; false (see errorText()) when it did not come up.
    bool start(int deadlineMs = 15000);
    QString address() const { return address_; }
    QString errorText() const { return error_; }
    // A new connection named `name` (unique within the test program), disconnected with the bus.
    QDBusConnection connect(const QString &name);

private:
    QProcess process_;
    QString address_;
    QString error_;
    QStringList names_;
};

} // namespace kit::test
