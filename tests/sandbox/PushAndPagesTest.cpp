/*
 * Exercises the sandbox's push gateway over WebSocket, and its static pages. Each test starts its
 * own sandbox and signs merchants in. It stores a push token for them with storePushToken, then
 * connects PushDevice objects that register with that token and sign-in. The sandbox's push()
 * returns how many devices got a payload, and pushDevices() lists the registered tokens. The tests
 * cover delivery, closing on logout or on a newer device of the same merchant, refused
 * registrations, TLS refusal of a client without the sandbox's authority, demo notifications, and
 * page serving.
 */
#include "PushDevice.h"
#include "SandboxClient.h"

#include "support/ProcessEvents.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSet>
#include <QWebSocket>

using kit::test::SandboxProcess;
using namespace sandboxtest;

namespace {

TEST(PushGateway, DeliversOnlyToDevicesRegisteredWithTheirMerchantsTokenAndSignIn)
{
    SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
    Client client(sandbox);
    const Session demo = client.signIn(SandboxProcess::demoUserName(), SandboxProcess::demoPassword());
    ASSERT_FALSE(demo.userId.isEmpty());
    // The token must be stored for the merchant before a device can register with it; a token
    // never stored is refused, as the registration-refusal test shows.
    ASSERT_TRUE(storePushToken(client, demo, "token-one"));

    PushDevice one(sandbox);
    ASSERT_EQ(one.socket.state(), QAbstractSocket::ConnectedState) << qPrintable(one.socket.errorString());
    ASSERT_TRUE(one.registerAs("token-one", demo));
    EXPECT_EQ(sandbox.pushDevices(), QStringList{"token-one"});

    const QJsonObject payload{{"aps", QJsonObject{{"alert", "hi"}}},
                              {"extMap", QJsonObject{{"type", 103}, {"pushTime", "2024-01-02 03:04:05"}}}};
    EXPECT_EQ(sandbox.push(payload, "token-one"), 1);
    // Two messages are expected: the registration reply, then the notification wrapping the
    // payload.
    ASSERT_TRUE(one.waitForMessages(2));
    EXPECT_EQ(one.notifications(), QList<QJsonObject>{payload});
    // A token with no registered device reaches nothing.
    EXPECT_EQ(sandbox.push(payload, "nobody"), 0);
    // Pushing by userId through the control interface reaches the same device, so it now holds two
    // notifications, which is checked after logout.
    EXPECT_EQ(sandbox.controlPost("/push", {{"payload", payload}, {"userId", demo.userId}}).body.value("delivered").toInt(), 1);

    // A sign-in that ended closes the device, telling it why, instead of sending to it.
    ASSERT_EQ(client.apiGet("/api/logout?loginToken=" + encode(demo.token), &demo).status, 200);
    // Once the sign-in has ended, the push reaches no device.
    EXPECT_EQ(sandbox.push(payload), 0);
    EXPECT_TRUE(one.waitForClose());
    // Still two: nothing more was delivered, and the last message is the closing one with its
    // reason.
    EXPECT_EQ(one.notifications().size(), 2);
    EXPECT_EQ(one.received.last().value("reason").toString(), "signIn");
}

// Signed in on a second device: once that device registers, the first one is told that it was
// superseded and closed at once, not merely left without notifications.
TEST(PushGateway, ANewerDeviceOfTheMerchantEndsTheEarlierOne)
{
    SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
    Client client(sandbox);
    // Separate device ids give the same merchant two distinct sessions.
    const Session first = client.signIn(SandboxProcess::demoUserName(), SandboxProcess::demoPassword(), "device-one");
    ASSERT_TRUE(storePushToken(client, first, "token-one"));
    PushDevice one(sandbox);
    ASSERT_TRUE(one.registerAs("token-one", first));

    // Another merchant's device changes nothing for it.
    ASSERT_FALSE(sandbox.addMerchant({{"userName", "other"}, {"password", "pw-other"}}).isEmpty());
    const Session stranger = client.signIn("other", "pw-other", "device-other");
    ASSERT_TRUE(storePushToken(client, stranger, "token-other"));
    PushDevice other(sandbox);
    ASSERT_TRUE(other.registerAs("token-other", stranger));
    // The same merchant signed in elsewhere: the first device hears nothing until that device
    // registers.
    const Session second = client.signIn(SandboxProcess::demoUserName(), SandboxProcess::demoPassword(), "device-two");
    ASSERT_TRUE(storePushToken(client, second, "token-two"));
    // Only the registration reply so far: the second sign-in and its stored token alone do not end
    // the first device.
    EXPECT_EQ(one.received.size(), 1);
    PushDevice two(sandbox);
    ASSERT_TRUE(two.registerAs("token-two", second));

    ASSERT_TRUE(one.waitForClose());
    // The registration reply plus the closing message that gives the reason.
    ASSERT_EQ(one.received.size(), 2);
    EXPECT_EQ(one.received.last().value("reason").toString(), "otherDevice");
    EXPECT_FALSE(two.closed);
    EXPECT_FALSE(other.closed);
    const QStringList devices = sandbox.pushDevices();
    // Compared as sets, so the order of pushDevices() does not matter.
    EXPECT_EQ(QSet<QString>(devices.cbegin(), devices.cend()), (QSet<QString>{"token-two", "token-other"}));
    EXPECT_EQ(sandbox.push({{"aps", QJsonObject()}}, "token-one"), 0);
}

TEST(PushGateway, RefusesARegistrationWithoutTheMerchantsTokenOrAValidSignIn)
{
    SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
    Client client(sandbox);
    const Session demo = client.signIn(SandboxProcess::demoUserName(), SandboxProcess::demoPassword());
    ASSERT_TRUE(storePushToken(client, demo, "token-demo"));
    ASSERT_FALSE(sandbox.addMerchant({{"userName", "other"}, {"password", "pw-other"}}).isEmpty());
    const Session otherSession = client.signIn("other", "pw-other", "device-O");
    ASSERT_TRUE(storePushToken(client, otherSession, "token-other"));

    // Each row is one registration attempt that must get a first message containing "error" and
    // then be closed.
    const struct {
        const char *name;
        QJsonObject message;
    } rows[] = {
        {"another merchant's token", {{"register", "token-other"}, {"userId", demo.userId}, {"ppu", demo.ppu}}},
        {"an unknown token", {{"register", "token-x"}, {"userId", demo.userId}, {"ppu", demo.ppu}}},
        {"a made-up sign-in", {{"register", "token-demo"}, {"userId", demo.userId}, {"ppu", "UID=10001&TT=0"}}},
        {"another merchant's sign-in", {{"register", "token-demo"}, {"userId", demo.userId}, {"ppu", otherSession.ppu}}},
        {"no sign-in", {{"register", "token-demo"}}},
        {"not a registration", {{"hello", "token-demo"}}},
    };
    for (const auto &row : rows) {
        // A fresh connection for each row, because every refused device is closed.
        PushDevice device(sandbox);
        device.send(row.message);
        ASSERT_TRUE(device.waitForMessages(1)) << row.name;
        EXPECT_TRUE(device.received.first().contains("error")) << row.name;
        EXPECT_TRUE(device.waitForClose()) << row.name;
    }
    // After all rows, no token is registered, so a push reaches no one.
    EXPECT_TRUE(sandbox.pushDevices().isEmpty());
    EXPECT_EQ(sandbox.push({{"aps", QJsonObject()}}), 0);
}

TEST(PushGateway, RefusesAStrangerAndSendsDemoNotifications)
{
    // Demo mode makes the sandbox send notifications to the demo merchant's device on its own,
    // with no push from the test.
    SandboxProcess sandbox({"--demo", "--demo-interval", "1"});
    ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
    EXPECT_EQ(sandbox.info().value("demo").toObject().value("userName").toString(), SandboxProcess::demoUserName());

    // No SSL configuration is set, so the sandbox's certificate is not trusted and the handshake
    // should raise sslErrors; the wait ends on either outcome.
    QWebSocket stranger; // without the sandbox's authority
    bool failed = false;
    QObject::connect(&stranger, &QWebSocket::sslErrors, [&] { failed = true; });
    stranger.open(sandbox.push());
    kit::test::waitFor([&] { return failed || stranger.state() == QAbstractSocket::ConnectedState; }, 5000);
    EXPECT_TRUE(failed);
    EXPECT_NE(stranger.state(), QAbstractSocket::ConnectedState);

    Client client(sandbox);
    const Session demo = client.signIn(SandboxProcess::demoUserName(), SandboxProcess::demoPassword());
    ASSERT_TRUE(storePushToken(client, demo, "demo-device"));
    PushDevice device(sandbox);
    ASSERT_TRUE(device.registerAs("demo-device", demo));
    // The registration reply, then a demo notification the test never pushed.
    ASSERT_TRUE(device.waitForMessages(2));
    const QJsonObject n = device.notifications().first();
    EXPECT_TRUE(n.contains("aps"));
    const QJsonObject extMap = n.value("extMap").toObject();
    EXPECT_EQ(extMap.value("type").toInt(), 100);
    EXPECT_FALSE(extMap.value("detail").toObject().value("voice").toString().isEmpty());
}

TEST(StaticPages, ServesHelpIntroductionAndProtocol)
{
    SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
    Client client(sandbox);
    for (const char *page : {"help.html", "introduction.html", "usageProtocol.html"}) {
        // Each page name is resolved against the static page base.
        const Answer a = client.get(sandbox.staticPages().resolved(QUrl(page)));
        EXPECT_EQ(a.status, 200) << page;
        EXPECT_TRUE(a.headers.value("content-type").startsWith("text/html")) << page;
        EXPECT_TRUE(a.body.contains("<html")) << page;
    }
    EXPECT_EQ(client.get(sandbox.staticPages().resolved(QUrl("missing.html"))).status, 404);
    // A path that steps back with ".." and continues past an existing page must not be served.
    EXPECT_EQ(client.get(sandbox.staticBase().resolved(QUrl("/ds/pelmora/app_pelmora/html/../html/help.html/x"))).status, 404);
}

} // namespace
