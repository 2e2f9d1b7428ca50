#pragma once

#include "kit/core/Service.h"

#include <QSize>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

namespace kit {

// Facts about the machine the app runs on, as the app reports them to its servers: system
// version, machine name, screen size and scale, hardware address, cellular radio technology
// and the identifier of the app's vendor on this machine.
//
//   const auto device = kit::DeviceInfo::shared();
//   if (auto major = device->systemMajorVersion(); major && *major < 7) …
//   QString size = QStringLiteral("%1*%2").arg(device->screenSize().width() * device->screenScale());
//
// The desktop's facts come from DesktopDeviceInfo; tests install fixed ones
// (tests/support/FixedDeviceInfo.h). The screen is read on the main thread (from the app's
// windows); the other facts on any thread.
class DeviceInfo : public Service<DeviceInfo> {
public:
    // The access technology of a cellular connection.
    enum class RadioTechnology { None, Gprs, Edge, Wcdma, Hsdpa, Hsupa, Cdma1x, CdmaEvdoRev0, CdmaEvdoRevA, CdmaEvdoRevB, Ehrpd, Lte };

    virtual ~DeviceInfo() = default;

    // The operating system's version text ("12").
    virtual QString systemVersion() const = 0;
    // The hardware machine name ("x86_64").
    virtual QString machineName() const = 0;
    // The app's screen in points, and device pixels per point.
    virtual QSize screenSize() const = 0;
    virtual double screenScale() const = 0;
    // The hardware address of the machine's network interface as "AA:BB:CC:DD:EE:FF"; empty
    // when it has none.
    virtual QString hardwareAddress() const = 0;
    // The technology of the cellular connection; None without one.
    virtual RadioTechnology radioTechnology() const = 0;
    // The same identifier for every run of the app on this machine (the vendor's identifier).
    virtual QUuid vendorIdentifier() const = 0;

    // The number systemVersion() starts with ("16.4" gives 16); none when it starts with
    // anything else ("rolling", "").
    std::optional<qint64> systemMajorVersion() const;
};

// The desktop: the distribution's version, uname's machine name, the app's main window and
// its screen's pixel ratio, the first interface with a hardware address (preferring one that
// is up), no cellular radio, and a vendor identifier derived from the machine id (never the
// machine id itself), or made once per run where the machine has none.
class DesktopDeviceInfo final : public DeviceInfo {
public:
    QString systemVersion() const override;
    QString machineName() const override;
    QSize screenSize() const override;
    double screenScale() const override;
    QString hardwareAddress() const override;
    RadioTechnology radioTechnology() const override { return RadioTechnology::None; }
    QUuid vendorIdentifier() const override;
};

template <>
std::shared_ptr<DeviceInfo> Service<DeviceInfo>::makeDefault();

} // namespace kit
