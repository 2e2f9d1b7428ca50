#include "kit/net/HttpTransport.h"
#include "kit/push/PushChannel.h"
#include "kit/push/PushError.h"
#include "support/ManualTime.h"
#include "support/ProcessEvents.h"
#include "support/ScopedService.h"
#include "support/TempRoot.h"
#include "support/TestAuthority.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QWebSocket>
#include <QWebSocketServer>
#include <gtest/gtest.h>

using namespace kit;

namespace {

// A push gateway of the test's own, over TLS with a throwaway authority that the transport
// trusts: it answers each registration as the test tells it, and can drop the device or send
// it a notification.
class BackoffGateway {
public:
    enum class Answer { Register, RegisterAnotherToken, RefuseToken, RefuseSignIn };

    BackoffGateway()
    {
        const test::CertificateAndKey issued = authority.issue();
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(issued.certificate());
        tls.setPrivateKey(issued.key());
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        server.setSslConfiguration(tls);
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QWebSocketServer::newConnection, [this] {
            while (QWebSocket *s = server.nextPendingConnection()) {
                s->setParent(&server); // the server hands them over: they end with it
                QObject::connect(s, &QWebSocket::textMessageReceived, s, [this, s](const QString &m) { registration(s, m); });
                ++connections;
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("wss://127.0.0.1:%1/push").arg(server.serverPort())); }

    void dropDevice()
    {
        if (device) device->abort();
    }
    void notify() { send({{"notification", QJsonObject{{"aps", QJsonObject()}}}}); }
    // Ends the open session, saying why, as a gateway does when the device may no longer receive.
    void endSession(const QString &reason)
    {
        send({{"error", "the session ended"}, {"reason", reason}});
        if (device) device->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("ended"));
    }

    test::TestAuthority authority;
    QWebSocketServer server{QStringLiteral("fake gateway"), QWebSocketServer::SecureMode};
    Answer answer = Answer::Register;
    int connections = 0;
    QPointer<QWebSocket> device;

private:
    void send(const QJsonObject &o)
    {
        if (device) device->sendTextMessage(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    }
    void registration(QWebSocket *s, const QString &message)
    {
        device = s;
        const QString token = QJsonDocument::fromJson(message.toUtf8()).object().value("register").toString();
        switch (answer) {
        case Answer::Register: send({{"registered", token}}); break;
        case Answer::RegisterAnotherToken: send({{"registered", QStringLiteral("00")}}); break;
        case Answer::RefuseToken: send({{"error", "the device token is not this merchant's"}, {"reason", "token"}}); break;
        case Answer::RefuseSignIn: send({{"error", "the sign-in is not valid"}, {"reason", "signIn"}}); break;
        }
    }
};

class PushChannelBackoff : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString ca = root.path() + QStringLiteral("/ca.pem");
        ASSERT_TRUE(gateway.authority.writeCertificate(ca));
        ASSERT_FALSE(HttpTransport::shared()->setExtraCertificateAuthorities({ca}, {gateway.url().host()}));
    }
    void start()
    {
        ASSERT_FALSE(channel.start({.gateway = gateway.url(), .deviceToken = QByteArray(32, '\x07'), .userId = "10001", .ppu = "UID=10001"}));
    }
    // Waits for the attempt under way to end (open, waiting or stopped).
    PushChannel::State settled()
    {
        test::waitFor([&] { return channel.state() != PushChannel::State::Connecting; }, 10000);
        return channel.state();
    }
    // Drops the open connection and answers the wait before the next attempt.
    double dropAndWait()
    {
        gateway.dropDevice();
        test::waitFor([&] { return channel.state() == PushChannel::State::Waiting; }, 10000);
        return channel.retryDelay();
    }
    void reconnect()
    {
        time.advance(channel.retryDelay());
        ASSERT_EQ(settled(), PushChannel::State::Open);
    }

    test::TempRoot root;
    test::ManualTime time;
    test::ScopedService<HttpTransport> transport{std::make_shared<HttpTransport>()};
    BackoffGateway gateway;
    int delivered = 0;
    PushChannel channel{[this](const QVariantMap &) { ++delivered; }};
};

TEST_F(PushChannelBackoff, TheWaitGoesBackToTheFirstOnlyAfterAConnectionProvedItself)
{
    start();
    ASSERT_EQ(settled(), PushChannel::State::Open);

    // A gateway that registers and drops at once: every registration used to start the waits
    // afresh, a TLS reconnect a second forever; now they grow.
    EXPECT_EQ(dropAndWait(), PushChannel::kFirstRetrySeconds);
    reconnect();
    EXPECT_EQ(dropAndWait(), 2 * PushChannel::kFirstRetrySeconds);
    reconnect();
    EXPECT_EQ(dropAndWait(), 4 * PushChannel::kFirstRetrySeconds);

    // Open for kStableSeconds: the next loss waits the first again.
    reconnect();
    time.advance(PushChannel::kStableSeconds);
    EXPECT_EQ(dropAndWait(), PushChannel::kFirstRetrySeconds);

    // A delivered notification proves it too.
    reconnect();
    EXPECT_EQ(dropAndWait(), 2 * PushChannel::kFirstRetrySeconds);
    reconnect();
    gateway.notify();
    ASSERT_TRUE(test::waitFor([&] { return delivered == 1; }, 10000));
    EXPECT_EQ(dropAndWait(), PushChannel::kFirstRetrySeconds);
}

TEST_F(PushChannelBackoff, ARegistrationMustNameTheChannelsOwnToken)
{
    gateway.answer = BackoffGateway::Answer::RegisterAnotherToken;
    start();
    EXPECT_EQ(settled(), PushChannel::State::Waiting);
    EXPECT_EQ(channel.lastError().code, PushRefused);

    gateway.answer = BackoffGateway::Answer::Register;
    time.advance(channel.retryDelay());
    EXPECT_EQ(settled(), PushChannel::State::Open);
}

TEST_F(PushChannelBackoff, ARefusedSignInStopsTheChannelWhileOtherRefusalsAreTriedAgain)
{
    gateway.answer = BackoffGateway::Answer::RefuseToken;
    start();
    EXPECT_EQ(settled(), PushChannel::State::Waiting);
    EXPECT_EQ(channel.lastError().code, PushRefused);

    gateway.answer = BackoffGateway::Answer::RefuseSignIn;
    QList<PushChannel::State> states;
    QObject::connect(&channel, &PushChannel::stateChanged, [&](PushChannel::State s) { states << s; });
    time.advance(channel.retryDelay());
    EXPECT_EQ(settled(), PushChannel::State::Stopped);
    EXPECT_EQ(channel.lastError().domain, kPushErrorDomain);
    EXPECT_EQ(channel.lastError().code, PushSignInRefused);
    EXPECT_EQ(states.last(), PushChannel::State::Stopped) << "its owner hears of it";

    // Nothing more is tried with a sign-in the gateway no longer knows.
    const int connections = gateway.connections;
    time.advance(PushChannel::kLongestRetrySeconds * 2);
    test::drainEvents();
    EXPECT_EQ(gateway.connections, connections);
}

// An open channel that the gateway ends because the merchant signed in on another device (or
// the sign-in is gone) stops for good and says so; one ended for any other reason connects
// again.
TEST_F(PushChannelBackoff, AnOpenChannelEndedForTheSignInStopsOtherwiseItConnectsAgain)
{
    const struct {
        const char *reason;
        PushChannel::State state;
        qint64 code;
    } rows[] = {
        {"otherDevice", PushChannel::State::Stopped, PushSignedInElsewhere},
        {"signIn", PushChannel::State::Stopped, PushSignInRefused},
        {"token", PushChannel::State::Waiting, PushRefused},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.reason);
        start();
        ASSERT_EQ(settled(), PushChannel::State::Open);
        QList<PushChannel::State> states;
        const auto watch = QObject::connect(&channel, &PushChannel::stateChanged, [&](PushChannel::State s) { states << s; });
        gateway.endSession(QString::fromLatin1(row.reason));
        ASSERT_TRUE(test::waitFor([&] { return channel.state() != PushChannel::State::Open; }, 10000));
        QObject::disconnect(watch);
        EXPECT_EQ(states, QList<PushChannel::State>{row.state}) << "its owner hears of it once";
        EXPECT_EQ(channel.lastError().code, row.code);
        const int connections = gateway.connections;
        time.advance(PushChannel::kLongestRetrySeconds);
        if (row.state == PushChannel::State::Waiting) {
            EXPECT_TRUE(test::waitFor([&] { return gateway.connections == connections + 1; }, 10000));
        } else {
            test::drainEvents();
            EXPECT_EQ(gateway.connections, connections) << "nothing more is tried";
        }
        channel.stop();
    }
}

} // namespace
