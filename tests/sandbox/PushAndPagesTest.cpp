#include "SandboxClient.h"

#include "support/ProcessEvents.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QWebSocket>

using kit::test::SandboxProcess;
using namespace sandboxtest;

namespace {

// A device connected to the push gateway, collecting what it receives.
struct Device {
    explicit Device(SandboxProcess &sandbox)
    {
        socket.setSslConfiguration(sandbox.sslConfiguration());
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString &m) {
            received << QJsonDocument::fromJson(m.toUtf8()).object();
        });
        socket.open(sandbox.push());
        kit::test::waitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    bool registerAs(const QString &token)
    {
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{{"register", token}}).toJson()));
        return waitForMessages(1) && received.first().value("registered").toString() == token;
    }
    bool waitForMessages(qsizetype n)
    {
        return kit::test::waitFor([&] { return received.size() >= n; }, 5000);
    }
    QWebSocket socket;
    QList<QJsonObject> received;
};

TEST(PushGateway, DeliversAGivenPayloadToTheRegisteredDevice)
{
    SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
    Device one(sandbox), two(sandbox);
    ASSERT_EQ(one.socket.state(), QAbstractSocket::ConnectedState) << qPrintable(one.socket.errorString());
    ASSERT_TRUE(one.registerAs("token-one"));
    ASSERT_TRUE(two.registerAs("token-two"));
    EXPECT_EQ(sandbox.pushDevices().size(), 2);

    const QJsonObject payload{{"aps", QJsonObject{{"alert", "hi"}}},
                              {"extMap", QJsonObject{{"type", 103}, {"pushTime", "2024-01-02 03:04:05"}}}};
    EXPECT_EQ(sandbox.push(payload, "token-two"), 1);
    ASSERT_TRUE(two.waitForMessages(2));
    EXPECT_EQ(two.received.at(1).value("notification").toObject(), payload);
    EXPECT_EQ(sandbox.push(payload, "nobody"), 0);
    EXPECT_EQ(sandbox.push(payload), 2);
    EXPECT_TRUE(one.waitForMessages(2));
    EXPECT_EQ(one.received.size(), 2);
}

TEST(PushGateway, RefusesAStrangerAndSendsDemoNotifications)
{
    SandboxProcess sandbox({"--demo", "--demo-interval", "1"});
    ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
    EXPECT_EQ(sandbox.info().value("demo").toObject().value("userName").toString(), SandboxProcess::demoUserName());

    QWebSocket stranger; // without the sandbox's authority
    bool failed = false;
    QObject::connect(&stranger, &QWebSocket::sslErrors, [&] { failed = true; });
    stranger.open(sandbox.push());
    kit::test::waitFor([&] { return failed || stranger.state() == QAbstractSocket::ConnectedState; }, 5000);
    EXPECT_TRUE(failed);
    EXPECT_NE(stranger.state(), QAbstractSocket::ConnectedState);

    Device device(sandbox);
    ASSERT_TRUE(device.registerAs("demo-device"));
    ASSERT_TRUE(device.waitForMessages(2));
    const QJsonObject n = device.received.at(1).value("notification").toObject();
    EXPECT_TRUE(n.contains("aps"));
    EXPECT_EQ(n.value("extMap").toObject().value("type").toInt(), 103);
}

TEST(StaticPages, ServesHelpIntroductionAndProtocol)
{
    SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
    Client client(sandbox);
    for (const char *page : {"help.html", "introduction.html", "usageProtocol.html"}) {
        const Answer a = client.get(sandbox.staticPages().resolved(QUrl(page)));
        EXPECT_EQ(a.status, 200) << page;
        EXPECT_TRUE(a.headers.value("content-type").startsWith("text/html")) << page;
        EXPECT_TRUE(a.body.contains("<html")) << page;
    }
    EXPECT_EQ(client.get(sandbox.staticPages().resolved(QUrl("missing.html"))).status, 404);
    EXPECT_EQ(client.get(sandbox.staticBase().resolved(QUrl("/ds/pelmora/app_pelmora/html/../html/help.html/x"))).status, 404);
}

} // namespace
