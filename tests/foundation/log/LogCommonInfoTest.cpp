/*
 * Checks the map of common fields that log uploads carry: device, screen, network type, hardware
 * address and the signed-in merchant's phone. The shared instance works the map out on first use
 * and keeps it, so later changes in the same run do not show. The fixture clears the shared
 * instance on entry and exit, and freshCommonInfo clears it again to stand for a new process run.
 * The device and network values come from a FixedDeviceInfo and a FakeReachabilityScope that the
 * tests change between runs.
 */
#include "../FoundationFixture.h"
#include "foundation/log/ZQLogCommonInfo.h"
#include "foundation/tools/OVUDIDUtil.h"
#include "kit/core/Values.h"
#include "support/FakeReachability.h"
#include "support/FixedDeviceInfo.h"

namespace {
class LogCommonInfo : public FoundationTest {
protected:
    // Clearing in both directions keeps a map cached by one test from reaching the next.
    LogCommonInfo() { ZQLogCommonInfo::replace(nullptr); }
    ~LogCommonInfo() override { ZQLogCommonInfo::replace(nullptr); }

    // A new process run: the information is worked out again.
    static QVariantMap freshCommonInfo()
    {
        ZQLogCommonInfo::replace(nullptr);
        return ZQLogCommonInfo::sharedInstance()->getCurrentCommonInfoDic();
    }

    kit::test::FixedDeviceInfo device;
};

using Status = kit::Reachability::Status;
using Radio = kit::DeviceInfo::RadioTechnology;
} // namespace

TEST_F(LogCommonInfo, DescribesDeviceAndMerchantOnceARun)
{
    kit::test::FakeReachabilityScope net(Status::ReachableViaWiFi);
    launch();
    signIn("42");
    manager->userHistory()->updateUserInfo("13800138000", "userPhoneNumber");

    auto info = ZQLogCommonInfo::sharedInstance();
    const QVariantMap common = info->getCurrentCommonInfoDic();
    const QVariantMap expected = {
        {"ca", "appstore"}, {"cb", "12"},   {"cc", "iOS"}, {"ce", "750*1334"},
        {"ch", "iPhone"},   {"ci", "WIFI"}, {"ck", "-"},   {"cl", "iPhone Simulator"},
        {"cm", device->vendor.toString(QUuid::WithoutBraces).toUpper()}, {"cn", "13800138000"},
    };
    EXPECT_EQ(common, expected);
    // Every value is text, including numbers such as the build and screen size.
    for (const QVariant &v : common) EXPECT_EQ(v.typeId(), QMetaType::QString);

    // Later changes of network, device, user and phone do not reach this run's uploads.
    net.setAll(Status::NotReachable);
    device->size = QSize(414, 736);
    signIn("43");
    // The network, screen and account changed above; the cached map is equal to the first one.
    EXPECT_EQ(info->getCurrentCommonInfoDic(), common);
}

TEST_F(LogCommonInfo, NetworkTypeHardwareAddressAndPhoneFallBacks)
{
    struct Network {
        Status status;
        Radio radio;
        const char *type;
    } networks[] = {
        {Status::ReachableViaWiFi, Radio::Lte, "WIFI"},     {Status::ReachableViaWWAN, Radio::Gprs, "2G"},
        {Status::ReachableViaWWAN, Radio::Edge, "2G"},      {Status::ReachableViaWWAN, Radio::Wcdma, "3G"},
        {Status::ReachableViaWWAN, Radio::Hsdpa, "3G"},     {Status::ReachableViaWWAN, Radio::CdmaEvdoRevB, "3G"},
        {Status::ReachableViaWWAN, Radio::Ehrpd, "4G"},     {Status::ReachableViaWWAN, Radio::Lte, "4G"},
        {Status::ReachableViaWWAN, Radio::None, "WWAN"},    {Status::NotReachable, Radio::Lte, "WWAN"},
    };
    launch(); // nobody signed in: no phone number
    for (const Network &n : networks) {
        kit::test::FakeReachabilityScope net(n.status);
        device->radio = n.radio;
        const QVariantMap common = freshCommonInfo();
        EXPECT_EQ(common["ci"], n.type) << n.type;
        // Nobody is signed in, so the phone field holds the "-" placeholder.
        EXPECT_EQ(common["cn"], "-");
    }

    // The hardware address leaves the machine only from a system that reads as a version
    // below 7.
    struct Version {
        const char *version;
        bool sent;
    } versions[] = {{"6.1", true}, {"4", true}, {"7", false}, {"12", false}, {"16.4", false}, {"rolling", false}, {"", false}};
    for (const Version &v : versions) {
        device->version = v.version;
        const QVariantMap common = freshCommonInfo();
        EXPECT_EQ(common["ck"], v.sent ? device->hardware : QStringLiteral("-")) << v.version;
        if (!v.sent) {
            // The whole map is searched, so the address must not appear under any other key
            // either.
            EXPECT_FALSE(kit::describe(common).contains(device->hardware)) << v.version;
        }
    }
    device->version = "6";
    device->hardware.clear();
    // On an old system with an empty hardware address, this fixed text goes out in its place.
    EXPECT_EQ(freshCommonInfo()["ck"], "if_nametoindex failure");

    signIn("42"); // signed in, without a phone number
    EXPECT_EQ(freshCommonInfo()["cn"], "-");
}
