#include "SandboxClient.h"
#include "support/SandboxProcess.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

using kit::test::SandboxProcess;
using namespace sandboxtest;

namespace {

// What the real servers would keep outlives the sandbox process: a second run in the same data
// folder still knows the sign-in, the push token, the balance and the taken bid.
TEST(SandboxKeptState, ASecondRunInTheSameFolderKeepsTheMerchantSignedIn)
{
    SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
    Client client(sandbox);
    const Session demo = client.signIn(SandboxProcess::demoUserName(), SandboxProcess::demoPassword(), "device-A");
    ASSERT_FALSE(demo.userId.isEmpty());
    ASSERT_EQ(client.apiPost("/app/global/params", {{"deviceId", "token-A"}}, &demo).data().value("status").toInt(-1), 0);
    const QString bidId = sandbox.controlPost("/bids", {{"displayType", 2}}).body.value("bidId").toString();
    const Answer grabbed = client.apiPost("/app/order/bidding", {{"bidId", bidId}, {"bidSource", "4"}, {"userState", "0"}}, &demo);
    ASSERT_EQ(grabbed.data().value("status").toInt(), 3);
    const QJsonObject before = sandbox.merchant(demo.userId);
    ASSERT_TRUE(sandbox.stop());

    const QString file = sandbox.dataDir() + "/state.json";
    EXPECT_EQ(kit::test::posixMode(file), 0600) << "it holds sign-ins";

    ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
    EXPECT_EQ(client.apiPost("/app/appEnterForeground", {}, &demo).data().value("status").toInt(-1), 0) << "still signed in";
    QJsonObject after = sandbox.merchant(demo.userId);
    EXPECT_EQ(after.value("balance"), before.value("balance"));
    EXPECT_EQ(after.value("pushTokens").toArray(), QJsonArray{QStringLiteral("token-A")});
    EXPECT_EQ(client.apiPost("/app/order/bidding", {{"bidId", bidId}, {"bidSource", "4"}, {"userState", "0"}}, &demo)
                  .data()
                  .value("status")
                  .toInt(),
              4)
        << "the bid is still the merchant's";
    // A new sign-in of this run is one no earlier run handed out.
    const Session again = client.signIn(SandboxProcess::demoUserName(), SandboxProcess::demoPassword(), "device-A");
    EXPECT_NE(again.ppu, demo.ppu);
    EXPECT_NE(again.token, demo.token);

    // Kept for another seed, it is set aside rather than mixed in.
    ASSERT_TRUE(sandbox.stop());
    SandboxProcess other({"--seed", "2"});
    ASSERT_TRUE(QDir().mkpath(other.dataDir()));
    ASSERT_TRUE(QFile::copy(file, other.dataDir() + "/state.json"));
    ASSERT_TRUE(other.start()) << qPrintable(other.errorText());
    Client otherClient(other);
    EXPECT_EQ(otherClient.apiPost("/app/appEnterForeground", {}, &demo).data().value("status").toInt(), 2001);
    EXPECT_TRUE(QFile::exists(other.dataDir() + "/state.json.old"));
}

} // namespace
