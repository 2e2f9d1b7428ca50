/*
 * Reads the desktop's machine facts: the system version from QSysInfo, the machine name from
 * uname, the screen from Screen and the primary screen's pixel ratio, a hardware address from the
 * network interfaces, and a vendor identifier keyed from the machine id. systemMajorVersion parses
 * the leading digits of whatever systemVersion an implementation gives.
 */
#include "kit/system/DeviceInfo.h"

#include "kit/ui/windows/Screen.h"

#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QMessageAuthenticationCode>
#include <QNetworkInterface>
#include <QScreen>
#include <QSysInfo>

#include <sys/utsname.h>

namespace kit {

namespace {

// Keys the machine id into an identifier of this app alone, so that the id itself, which
// other programs read too, never leaves the machine.
const QByteArray kVendorKey = QByteArrayLiteral("belvix.vendor-identifier");

QByteArray machineId()
{
    // The first file that opens with non-blank text gives the id. Without one, vendorIdentifier
    // falls back to a random identifier.
    for (const char *path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray id = file.readAll().trimmed();
        if (!id.isEmpty()) return id;
    }
    return {};
}

} // namespace

std::optional<qint64> DeviceInfo::systemMajorVersion() const
{
    const QString text = systemVersion().trimmed();
    // ASCII digits only, and at most nine of them, so the number always fits.
    qsizetype digits = 0;
    while (digits < text.size() && digits < 9 && text[digits].isDigit() && text[digits].unicode() < 0x80) ++digits;
    if (digits == 0) return std::nullopt;
    return text.left(digits).toLongLong();
}

QString DesktopDeviceInfo::systemVersion() const { return QSysInfo::productVersion(); }

QString DesktopDeviceInfo::machineName() const
{
    struct utsname info {};
    if (::uname(&info) != 0) return QString();
    return QString::fromLocal8Bit(info.machine);
}

QSize DesktopDeviceInfo::screenSize() const { return Screen::size(); }

double DesktopDeviceInfo::screenScale() const
{
    const QScreen *screen = qGuiApp ? qGuiApp->primaryScreen() : nullptr;
    // Without a GUI application or a primary screen, the scale is 1.0.
    return screen ? screen->devicePixelRatio() : 1.0;
}

QString DesktopDeviceInfo::hardwareAddress() const
{
    QString fallback;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        if (iface.type() == QNetworkInterface::Loopback || iface.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
        const QString address = iface.hardwareAddress();
        // Six two-digit groups joined by colons make 17 characters; other forms are skipped, as is
        // the all-zero address.
        if (address.size() != 17 || address == QLatin1String("00:00:00:00:00:00")) continue;
        // An interface that is up is returned at once; otherwise the first usable one in
        // allInterfaces order is used.
        if (iface.flags().testFlag(QNetworkInterface::IsUp)) return address.toUpper();
        if (fallback.isEmpty()) fallback = address.toUpper();
    }
    return fallback;
}

QUuid DesktopDeviceInfo::vendorIdentifier() const
{
    // Computed once per process, so even the random fallback stays the same for the whole run.
    static const QUuid id = [] {
        const QByteArray machine = machineId();
        if (machine.isEmpty()) return QUuid::createUuid();
        // HMAC-SHA256 of the machine id, cut to the 16 bytes a UUID holds, so the same machine id
        // always yields the same identifier.
        QByteArray bytes = QMessageAuthenticationCode::hash(machine, kVendorKey, QCryptographicHash::Sha256).left(16);
        // A random-kind (version 4, RFC 4122 variant) identifier, like those the platform hands out.
        bytes[6] = char((bytes[6] & 0x0f) | 0x40);
        bytes[8] = char((bytes[8] & 0x3f) | 0x80);
        return QUuid::fromRfc4122(bytes);
    }();
    return id;
}

template <>
std::shared_ptr<DeviceInfo> Service<DeviceInfo>::makeDefault()
{
    return std::make_shared<DesktopDeviceInfo>();
}

} // namespace kit
