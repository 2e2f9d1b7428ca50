#include "kit/net/HttpTransport.h"
#include "kit/push/PushCenter.h"
#include "kit/push/PushError.h"
#include "support/ManualLifecycle.h"
#include "support/ManualTime.h"
#include "support/ProcessEvents.h"
#include "support/SandboxProcess.h"
#include "support/ScopedService.h"
#include "support/TempRoot.h"

#include <QJsonArray>
#include <gtest/gtest.h>

#include <csignal>

using namespace kit;
using test::SandboxProcess;

namespace {

struct ChannelReceiver : PushReceiver {
    void didReceiveRemoteNotification(const QVariantMap &payload, ApplicationState state) override
    {
        received << payload;
        states << state;
    }
    QList<QVariantMap> received;
    QList<ApplicationState> states;
};

// The app's channel against the sandbox's gateway: the gateway's authority is trusted through
// the HTTP transport, as the server settings do it; retries wait on the manual scheduler.
class PushChannelSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        push.setReceiver(&receiver);
        token = push.deviceToken();
        ASSERT_EQ(token.size(), PushCenter::kTokenBytes);
    }
    void TearDown() override
    {
        push.stopChannel();
    }

    test::ScopedService<HttpTransport> transport{std::make_shared<HttpTransport>()};

    void trustSandbox() { ASSERT_FALSE(HttpTransport::shared()->setExtraCertificateAuthorities({sandbox.caPath()}, {sandbox.push().host()})); }
    // Signs the demo merchant in with `deviceToken` as its push token; gives the sign-in value.
    QString signIn(const QByteArray &deviceToken)
    {
        return sandbox.controlPost("/sessions", {{"userId", SandboxProcess::demoUserId()},
                                                 {"deviceToken", QString::fromLatin1(deviceToken.toHex())}})
            .body.value("ppu").toString();
    }
    bool waitWhileConnecting()
    {
        return test::waitFor([&] { return push.channel().state() != PushChannel::State::Connecting; }, 10000);
    }

    SandboxProcess sandbox;
    test::TempRoot root;
    test::ManualTime time;
    test::ManualLifecycle life{ApplicationState::Background};
    PushCenter push;
    ChannelReceiver receiver;
    QByteArray token;
};

TEST_F(PushChannelSandbox, ReceivesNotificationsOnceRegisteredWithTokenAndSignIn)
{
    trustSandbox();
    const QString ppu = signIn(token);
    ASSERT_FALSE(push.startChannel(sandbox.push(), SandboxProcess::demoUserId(), ppu));
    ASSERT_TRUE(waitWhileConnecting());
    ASSERT_EQ(push.channel().state(), PushChannel::State::Open) << qPrintable(push.channel().lastError().localizedDescription);
    EXPECT_EQ(sandbox.pushDevices(), QStringList{QString::fromLatin1(token.toHex())});

    const SandboxProcess::Reply bid = sandbox.controlPost("/push/notification", {{"type", 100}, {"displayType", 7}, {"userId", SandboxProcess::demoUserId()}});
    ASSERT_EQ(bid.body.value("delivered").toInt(), 1);
    ASSERT_TRUE(test::waitFor([&] { return !receiver.received.isEmpty(); }, 5000));
    EXPECT_EQ(receiver.received.first(), bid.body.value("payload").toObject().toVariantMap());
    EXPECT_EQ(receiver.states.first(), ApplicationState::Background);

    // Started again as it runs (the app does so when a device token comes): the open connection
    // stays, and a bid sent at once arrives.
    ASSERT_FALSE(push.startChannel(sandbox.push(), SandboxProcess::demoUserId(), ppu));
    EXPECT_EQ(push.channel().state(), PushChannel::State::Open);
    ASSERT_EQ(sandbox.controlPost("/push/notification", {{"type", 100}, {"displayType", 1}, {"userId", SandboxProcess::demoUserId()}})
                  .body.value("delivered").toInt(), 1);
    EXPECT_TRUE(test::waitFor([&] { return receiver.received.size() == 2; }, 5000));

    // The channel ends when it is stopped: the gateway then has no device to send to.
    push.stopChannel();
    EXPECT_TRUE(test::waitFor([&] { return sandbox.pushDevices().isEmpty(); }, 5000));
}

TEST_F(PushChannelSandbox, AWrongTokenIsRetriedWithGrowingWaitsAWrongSignInStopsTheChannel)
{
    trustSandbox();
    const QByteArray otherToken(PushCenter::kTokenBytes, 'x');
    const struct {
        const char *name;
        QString userId;
        QString ppu;
        QByteArray registeredToken; // what the merchant's push token is
        PushChannel::State state;
        qint64 code;
    } rows[] = {
        {"another device's token", SandboxProcess::demoUserId(), {}, otherToken, PushChannel::State::Waiting, PushRefused},
        {"a made-up sign-in", SandboxProcess::demoUserId(), QStringLiteral("UID=10001&TT=0"), token, PushChannel::State::Stopped,
         PushSignInRefused},
        {"another merchant's id", QStringLiteral("10002"), {}, token, PushChannel::State::Stopped, PushSignInRefused},
    };
    for (const auto &row : rows) {
        const QString ppu = signIn(row.registeredToken);
        ASSERT_FALSE(push.startChannel(sandbox.push(), row.userId, row.ppu.isEmpty() ? ppu : row.ppu)) << row.name;
        ASSERT_TRUE(waitWhileConnecting()) << row.name;
        EXPECT_EQ(push.channel().state(), row.state) << row.name;
        EXPECT_EQ(push.channel().lastError().code, row.code) << row.name;
    }
    EXPECT_TRUE(sandbox.pushDevices().isEmpty());

    // A refused token is tried again, each wait twice the one before.
    ASSERT_FALSE(push.startChannel(sandbox.push(), SandboxProcess::demoUserId(), signIn(otherToken)));
    ASSERT_TRUE(waitWhileConnecting());
    EXPECT_EQ(push.channel().retryDelay(), PushChannel::kFirstRetrySeconds);
    time.advance(PushChannel::kFirstRetrySeconds);
    EXPECT_EQ(push.channel().state(), PushChannel::State::Connecting);
    ASSERT_TRUE(waitWhileConnecting());
    EXPECT_EQ(push.channel().lastError().code, PushRefused);
    EXPECT_EQ(push.channel().retryDelay(), 2 * PushChannel::kFirstRetrySeconds);

    // Once the token is the merchant's, the next attempt is registered.
    const QString ppu = signIn(token);
    ASSERT_FALSE(push.startChannel(sandbox.push(), SandboxProcess::demoUserId(), ppu));
    ASSERT_TRUE(waitWhileConnecting());
    EXPECT_EQ(push.channel().state(), PushChannel::State::Open);
    EXPECT_TRUE(receiver.received.isEmpty());
}

TEST_F(PushChannelSandbox, AGatewayThatStopsAnsweringIsLeftAndConnectedAgain)
{
    trustSandbox();
    ASSERT_FALSE(push.startChannel(sandbox.push(), SandboxProcess::demoUserId(), signIn(token)));
    ASSERT_TRUE(waitWhileConnecting());
    ASSERT_EQ(push.channel().state(), PushChannel::State::Open);

    // An answering gateway keeps the channel open across keep-alive rounds.
    for (int round = 0; round < 2; ++round) {
        time.advance(PushChannel::kKeepAliveSeconds);
        EXPECT_TRUE(push.channel().isKeepAlivePending());
        EXPECT_TRUE(test::waitFor([&] { return !push.channel().isKeepAlivePending(); }, 5000));
    }
    EXPECT_EQ(push.channel().state(), PushChannel::State::Open);

    // A frozen gateway cannot answer: the ping is unanswered at the next round.
    const pid_t pid = pid_t(sandbox.info().value("pid").toInteger());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    struct Resume {
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume{pid};
    time.advance(PushChannel::kKeepAliveSeconds);
    EXPECT_EQ(push.channel().state(), PushChannel::State::Open);
    time.advance(PushChannel::kKeepAliveSeconds);
    EXPECT_EQ(push.channel().state(), PushChannel::State::Waiting);
    EXPECT_EQ(push.channel().lastError().code, PushTimedOut);

    ::kill(pid, SIGCONT);
    time.advance(push.channel().retryDelay());
    ASSERT_TRUE(waitWhileConnecting());
    EXPECT_EQ(push.channel().state(), PushChannel::State::Open);
}

TEST_F(PushChannelSandbox, AGatewayWhoseCertificateIsNotTrustedIsRefused)
{
    // No extra authority: the sandbox's certificate does not verify.
    const QString ppu = signIn(token);
    ASSERT_FALSE(push.startChannel(sandbox.push(), SandboxProcess::demoUserId(), ppu));
    ASSERT_TRUE(waitWhileConnecting());
    EXPECT_EQ(push.channel().state(), PushChannel::State::Waiting);
    EXPECT_EQ(push.channel().lastError().code, PushCertificateRefused) << qPrintable(push.channel().lastError().localizedDescription);
    EXPECT_TRUE(sandbox.pushDevices().isEmpty());
    EXPECT_TRUE(receiver.received.isEmpty());
}

TEST_F(PushChannelSandbox, AMessageBeyondTheSizeLimitIsRefusedAndTheChannelOpensAgain)
{
    trustSandbox();
    ASSERT_FALSE(push.startChannel(sandbox.push(), SandboxProcess::demoUserId(), signIn(token)));
    ASSERT_TRUE(waitWhileConnecting());
    ASSERT_EQ(push.channel().state(), PushChannel::State::Open);

    // The gateway sends it; the channel refuses to take it in and leaves the connection.
    const QJsonObject huge{{"aps", QJsonObject{{"alert", "x"}}}, {"pad", QString(int(PushChannel::kMaxMessageBytes), QLatin1Char('x'))}};
    ASSERT_EQ(sandbox.controlPost("/push", {{"payload", huge}, {"userId", SandboxProcess::demoUserId()}}).body.value("delivered").toInt(), 1);
    ASSERT_TRUE(test::waitFor([&] { return push.channel().state() == PushChannel::State::Waiting; }, 5000));
    EXPECT_EQ(push.channel().lastError().code, PushConnectionFailed);
    EXPECT_TRUE(receiver.received.isEmpty());

    // A message within the limit comes once the channel is open again.
    time.advance(push.channel().retryDelay());
    ASSERT_TRUE(waitWhileConnecting());
    ASSERT_EQ(push.channel().state(), PushChannel::State::Open);
    const QJsonObject small{{"aps", QJsonObject{{"alert", "y"}}}};
    ASSERT_EQ(sandbox.controlPost("/push", {{"payload", small}, {"userId", SandboxProcess::demoUserId()}}).body.value("delivered").toInt(), 1);
    ASSERT_TRUE(test::waitFor([&] { return !receiver.received.isEmpty(); }, 5000));
    EXPECT_EQ(receiver.received, QList<QVariantMap>{small.toVariantMap()});
}

} // namespace
