/*
 * A DeviceInfo whose answers are plain public fields with fixed defaults, installed as the shared
 * device information through ScopedFake for as long as the scoped object lives, so a test can set
 * any fact it needs.
 */
#pragma once

#include "kit/system/DeviceInfo.h"
#include "support/ScopedService.h"

namespace kit::test {

// Device facts a test sets.
struct DeviceFacts : DeviceInfo {
    // Each override returns its field as it stands at the call, so a field changed after
    // installation shows in the next read.
    QString systemVersion() const override { return version; }
    QString machineName() const override { return machine; }
    QSize screenSize() const override { return size; }
    double screenScale() const override { return scale; }
    QString hardwareAddress() const override { return hardware; }
    RadioTechnology radioTechnology() const override { return radio; }
    QUuid vendorIdentifier() const override { return vendor; }

    QString version = QStringLiteral("12");
    QString machine = QStringLiteral("x86_64");
    QSize size{375, 667};
    double scale = 2.0;
    QString hardware = QStringLiteral("02:00:5E:10:00:01");
    RadioTechnology radio = RadioTechnology::None;
    QUuid vendor = QUuid(QStringLiteral("{6F9619FF-8B86-4011-B42D-00C04FC964FF}"));
};

// Installs DeviceFacts as DeviceInfo::shared() for its own life.
//
//   kit::test::FixedDeviceInfo device;
//   device->version = "6.1";
//   EXPECT_EQ(common["ck"], device->hardware);
using FixedDeviceInfo = ScopedFake<DeviceFacts, DeviceInfo>;

} // namespace kit::test
