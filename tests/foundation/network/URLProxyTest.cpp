/*
 * Pins every address the URL proxy builds against fixed fake server bases, along with the proxy's
 * timestamp text, thumbnail names and the addresses that follow app state. The fixture copies the
 * defaults, overrides each base and installs the copy before every test, so each expected string
 * can be written out in full.
 */
#include "NetworkFixture.h"

#include "foundation/network/ZQBiddingURLProxy.h"

#include <QTimeZone>

#include <functional>

namespace {

class URLProxy : public NetworkTest {
protected:
    URLProxy()
    {
        // The static base ends in a slash, and each page address is that base plus a file name.
        auto s = std::make_shared<ServerSettings>(ServerSettings::defaults());
        s->businessBase = QStringLiteral("https://biz.example.test");
        s->passportBase = QStringLiteral("https://passport.example.test:8443");
        s->staticPagesBase = QStringLiteral("https://static.example.test/ds/pelmora/app_pelmora/html/");
        s->testBuildPage = QStringLiteral("https://beta.example.test/install");
        s->appStorePage = QStringLiteral("https://store.example.test/app");
        useServers(s);
    }
};

} // namespace

TEST_F(URLProxy, EveryAddressIsBuiltExactly)
{
    using P = ZQBiddingURLProxy;
    const QString b = QStringLiteral("https://biz.example.test");
    const QString p = QStringLiteral("https://passport.example.test:8443");
    const QString s = QStringLiteral("https://static.example.test/ds/pelmora/app_pelmora/html/");
    const QDateTime stamp(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::UTC);
    // The timestamp text after percent-encoding: space becomes %20, colon %3A and plus %2B, so
    // 07:08:09 +0000 goes out as 07%3A08%3A09%20%2B0000.
    const QString stampText = QStringLiteral("2024-03-05%2007%3A08%3A09%20%2B0000");
    const struct {
        const char *name;
        QString built;
        QString expected;
    } rows[] = {
        {"host", P::host(), b},
        {"hostPassport", P::hostPassport(), p},
        {"initializeUpDateAppVersionUrl", P::initializeUpDateAppVersionUrl(), b + "/app/getversion/ios?platform=2"},
        {"logoutUrlWithLoginToken", P::logoutUrlWithLoginToken("a+b/c="), b + "/api/logout?loginToken=a%2Bb%2Fc%3D"},
        {"loginPassport", P::loginPassport(), p + "/pso/domclientunionlogin"},
        {"passportValidcodeWithVcodekey", P::passportValidcodeWithVcodekey("k 1&x"), p + "/validcode/get?source=zqpm-ios&vcodekey=k%201%26x"},
        {"loginUrl", P::loginUrl(), b + "/api/login"},
        {"orderListUrlWithOrderState", P::orderListUrlWithOrderState(2, 3), b + "/app/order/orderlist?orderState=2&pageNum=3"},
        {"getNewBidWithBidId", P::getNewBidWithBidId("b1", "p2", "s3"), b + "/api/getBids?bidId=b1&pushId=p2&bidState=s3"},
        {"orderDetailUrlByOrderId", P::orderDetailUrlByOrderId("o#1"), b + "/app/order/orderdetail?orderId=o%231"},
        {"bidDetailUrlByBidId", P::bidDetailUrlByBidId(QString::fromUtf8("标")), b + "/api/getBidDetail?bidId=%E6%A0%87"},
        {"robOrderUrlBeforePay", P::robOrderUrlBeforePay(), b + "/app/order/bidding"},
        {"getUploadUrl", P::getUploadUrl(), b + "/log/upload"},
        {"userinfo", P::userinfo(), b + "/app/userinfo"},
        {"sendValidateCodeToPhone", P::sendValidateCodeToPhone("13800138000"), b + "/api/sendCode?mobile=13800138000"},
        {"postURLWithPhone", P::postURLWithPhone("13800138000", "123456"), b + "/api/validate?mobile=13800138000&code=123456"},
        {"updatePhoneWithNewPhone", P::updatePhoneWithNewPhone("13900139000", "13800138000", "654321"),
         b + "/api/updatePhoneNumber?mobile=13900139000&oldPhone=13800138000&code=654321"},
        {"helpPage", P::helpPage(), s + "help.html"},
        {"functionPage", P::functionPage(), s + "introduction.html"},
        {"protocolPage", P::protocolPage(), s + "usageProtocol.html"},
        {"consumeRecordWithPageNum", P::consumeRecordWithPageNum(4), b + "/app/costRecord?pageNum=4"},
        {"systemInfoWithPageNum", P::systemInfoWithPageNum(5), b + "/app/sysNotice/list?&pageNum=5"},
        {"cancelOrderWithOrderId", P::cancelOrderWithOrderId("o9"), b + "/app/cancelOrder?&orderId=o9"},
        {"submitCancelOrder", P::submitCancelOrder(), b + "/app/submitCancelOrder"},
        {"addEvidenceForCancel", P::addEvidenceForCancel(), b + "/app/addEvidenceOrder"},
        {"callPhoneWithOrderId", P::callPhoneWithOrderId("o7", 2), b + "/app/order/callPhone?orderId=o7&source=2"},
        {"receiveGetPush", P::receiveGetPush("b8", "1"), b + "/app/receiveGetPush?bidId=b8&bidType=1"},
        {"appEnterForegroundActive", P::appEnterForegroundActive(), b + "/app/appEnterForeground"},
        {"initAppConfig", P::initAppConfig(), b + "/app/global/params"},
        {"bidlistNUrlWithTimestamp", P::bidlistNUrlWithTimestamp(stamp), b + "/api/getBids?timestamp=" + stampText},
        {"orderlistNUrlWithTimestamp", P::orderlistNUrlWithTimestamp(stamp), b + "/app/order/orderList?timestamp=" + stampText},
        {"costRecordsWithTimestamp", P::costRecordsWithTimestamp(stamp), b + "/app/costRecords?timestamp=" + stampText},
        {"sysInfoWithTimestamp", P::sysInfoWithTimestamp(stamp), b + "/app/sysNotice/list?timestamp=" + stampText},
    };
    // The row name goes with any mismatch, since all rows share one check.
    for (const auto &r : rows) EXPECT_EQ(r.built, r.expected) << r.name;
}

TEST_F(URLProxy, TimeStampsAreUtcAndZeroPaddedWithTheEarliestDateForNone)
{
    const QDateTime eastern(QDate(2023, 12, 31), QTime(23, 30, 0), QTimeZone(8 * 3600));
    // 23:30 at UTC+8 is written as 15:30:00 in UTC, always with a +0000 offset.
    EXPECT_EQ(ZQBiddingURLProxy::timestampText(eastern), "2023-12-31 15:30:00 +0000");
    EXPECT_EQ(ZQBiddingURLProxy::timestampText(ZQBiddingUser::distantPast()), "0001-01-01 00:00:00 +0000");
    // An invalid QDateTime gives the same text as distantPast, the earliest date with all time
    // fields zero.
    EXPECT_EQ(ZQBiddingURLProxy::timestampText(QDateTime()), "0001-01-01 00:00:00 +0000");
    // The same text, encoded, goes into a list address when no time is known.
    EXPECT_EQ(ZQBiddingURLProxy::bidlistNUrlWithTimestamp(QDateTime()),
              "https://biz.example.test/api/getBids?timestamp=0001-01-01%2000%3A00%3A00%20%2B0000");
}

TEST_F(URLProxy, ThumbnailAddresses)
{
    const struct {
        QVariant address;
        QString expected;
    } rows[] = {
        {QStringLiteral("https://img.example.test/a/photo.jpg"), "https://img.example.test/a/photo_200_150.jpg"},
        {QStringLiteral("https://img.example.test/a.b/photo.png"), "https://img.example.test/a.b/photo_200_150.png"},
        {QStringLiteral("https://img.example.test/a/photo.jpg?v=2"), "https://img.example.test/a/photo_200_150.jpg?v=2"},
        {QStringLiteral("https://img.example.test/a/photo"), "https://img.example.test/a/photo_200_150"},
        {QStringLiteral("https://img.example.test"), "https://img.example.test_200_150"},
        {QVariant(), ""},
        {kit::nullValue(), ""},
        {QStringLiteral("<null>"), ""},
        {QStringLiteral(""), ""},
        {42, ""},
    };
    for (const auto &r : rows) {
        const QString built = ZQBiddingURLProxy::resizeImageURL(r.address, 200, 150);
        EXPECT_EQ(built, r.expected) << kit::describe(r.address).toStdString();
        // Even the empty results must be empty strings, never null ones.
        EXPECT_FALSE(built.isNull());
    }
}

TEST_F(URLProxy, OnlyTheUpdatePageFollowsTheEnvironmentAndTheSettingsPageTheUser)
{
    // Launch is needed first so the manager exists for setTestEnv and signIn.
    launch();
    const QString business = ZQBiddingURLProxy::host();
    // The test environment switches only the update page, between testBuildPage and appStorePage;
    // the business host stays the same either way.
    manager->setTestEnv(true);
    EXPECT_EQ(ZQBiddingURLProxy::updateAppVersionUrl(), "https://beta.example.test/install");
    EXPECT_EQ(ZQBiddingURLProxy::host(), business);
    manager->setTestEnv(false);
    EXPECT_EQ(ZQBiddingURLProxy::updateAppVersionUrl(), "https://store.example.test/app");
    EXPECT_EQ(ZQBiddingURLProxy::host(), business);

    signIn(QStringLiteral("u-42"));
    // The settings page is built on the business base with the signed-in user's id as its query.
    EXPECT_EQ(ZQBiddingURLProxy::autoSettingPage(), "https://biz.example.test/api/business/setting?userId=u-42");
}
