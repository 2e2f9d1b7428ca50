#include "../FoundationFixture.h"
#include "foundation/log/ZQLogCommonInfo.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/OVUDIDUtil.h"
#include "support/FakeReachability.h"

#include <QRegularExpression>

namespace {
class LogCommonInfo : public FoundationTest {
protected:
    LogCommonInfo() { ZQLogCommonInfo::setSharedInstance(nullptr); }
    ~LogCommonInfo() override { ZQLogCommonInfo::setSharedInstance(nullptr); }
};
} // namespace

TEST_F(LogCommonInfo, DescribesDeviceAndMerchantOnceARun)
{
    kit::test::FakeReachabilityScope net(kit::Reachability::Status::ReachableViaWiFi);
    launch();
    signIn("42");
    manager->userHistory()->updateUserInfo("13800138000", "userPhoneNumber");

    auto info = ZQLogCommonInfo::sharedInstance();
    const QVariantMap common = info->getCurrentCommonInfoDic();
    EXPECT_EQ(common.keys(), (QStringList{"ca", "cb", "cc", "ce", "ch", "ci", "ck", "cl", "cm", "cn"}));
    EXPECT_EQ(common["ca"], "appstore");
    EXPECT_EQ(common["cc"], "iOS");
    EXPECT_EQ(common["ch"], "iPhone");
    EXPECT_EQ(common["ci"], "WIFI");
    EXPECT_EQ(common["cl"], OVCommonTools::getCurrentDeviceModel());
    EXPECT_EQ(common["cm"], OVUDIDUtil::UDID());
    EXPECT_EQ(common["cn"], "13800138000");
    EXPECT_TRUE(QRegularExpression("^[0-9]+\\*[0-9]+$").match(common["ce"].toString()).hasMatch()) << common["ce"].toString().toStdString();
    for (const QVariant &v : common) EXPECT_EQ(v.typeId(), QMetaType::QString);

    // Later changes of network, user and phone do not reach this run's uploads.
    net.setAll(kit::Reachability::Status::NotReachable);
    signIn("43");
    EXPECT_EQ(info->getCurrentCommonInfoDic(), common);
}

TEST_F(LogCommonInfo, NetworkPhoneAndHardwareAddressFallBacks)
{
    struct Case {
        kit::Reachability::Status status;
        const char *type;
    } cases[] = {
        {kit::Reachability::Status::ReachableViaWiFi, "WIFI"},
        {kit::Reachability::Status::ReachableViaWWAN, "WWAN"},
        {kit::Reachability::Status::NotReachable, "WWAN"},
    };
    launch(); // nobody signed in: no phone number
    for (const Case &c : cases) {
        kit::test::FakeReachabilityScope net(c.status);
        ZQLogCommonInfo::setSharedInstance(nullptr);
        const QVariantMap common = ZQLogCommonInfo::sharedInstance()->getCurrentCommonInfoDic();
        EXPECT_EQ(common["ci"], c.type);
        EXPECT_EQ(common["cn"], "-");
    }
    signIn("42"); // signed in, without a phone number
    ZQLogCommonInfo::setSharedInstance(nullptr);
    EXPECT_EQ(ZQLogCommonInfo::sharedInstance()->logCommUserPhoneNum(), "-");
    for (const char *version : {"7", "9", "12", "16.4"}) EXPECT_EQ(ZQLogCommonInfo::macAddressForSystemVersion(version), "-") << version;
    EXPECT_EQ(ZQLogCommonInfo::macAddressForSystemVersion("6.1"), OVUDIDUtil::macAddress());
}
