#pragma once

#include "foundation/FoundationFixture.h"
#include "foundation/account/ZQLoginDataSource.h"
#include "foundation/account/ZQLoginPassportDataSource.h"
#include "foundation/account/ZQPassportValidateCodeDataSource.h"
#include "foundation/network/OVDataSource.h"
#include "foundation/network/OVRequestCache.h"
#include "foundation/network/ServerSettings.h"
#include "kit/core/Values.h"
#include "kit/net/HttpTransport.h"
#include "support/HttpTestServer.h"
#include "support/ProcessEvents.h"
#include "support/SandboxProcess.h"
#include "support/ScopedService.h"

#include <QJsonDocument>

#include <QStringList>

// Hears a data source and writes down what it heard, in order.
class RecordingDataSourceDelegate : public OVDataSourceDelegate {
public:
    void dataSourceWillStart(OVDataSource *ds) override { record("willStart", ds); }
    void dataSourceDidFinish(OVDataSource *ds) override
    {
        record("finish", ds);
        data = ds->data();
    }
    void dataSourceFailed(OVDataSource *ds, const kit::Error &e) override
    {
        record("failed", ds);
        error = e;
    }
    void dataSourceCancelled(OVDataSource *ds) override { record("cancelled", ds); }
    void dataSourceProgress(OVDataSource *ds, double fraction) override
    {
        Q_UNUSED(ds);
        progress << fraction;
    }

    // Whether an outcome (finish, failure or cancellation) has arrived.
    bool answered() const { return outcomes > 0; }
    void record(const char *event, OVDataSource *ds)
    {
        events << QString::fromLatin1(event);
        tags << ds->networkTag();
        if (events.last() != QLatin1String("willStart")) ++outcomes;
    }

    QStringList events;
    QList<qint64> tags;
    int outcomes = 0;
    kit::Error error;
    QVariant data;
    QList<double> progress;
};

// Sends a call by hand: the address, tag, method and form a test chooses.
inline void startCall(OVDataSource &ds, const QString &url, qint64 tag, qint64 method = 0, const QVariantMap &arguments = {})
{
    ds.setNetworkTag(tag);
    ds.request()->setRequestURL(url);
    ds.request()->setRequestMethod(method);
    ds.request()->setRequestArgument(arguments);
    ds.start();
}

// A business call whose address and tag a test chooses.
class TestDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;
    void startWith(const QString &url, qint64 tag, qint64 method = 0, const QVariantMap &arguments = {})
    {
        startCall(*this, url, tag, method, arguments);
    }
};

// A data source of the class that makes calls of `tag`: the account server's sign-in and
// captcha and the business sign-in have classes of their own (their answers are read by their
// own rules and never cached); any other tag is a plain business call.
inline std::shared_ptr<OVDataSource> makeSourceFor(qint64 tag, std::weak_ptr<OVDataSourceDelegate> delegate)
{
    switch (tag) {
    case EZQNetworkLoginPassportTag: return kit::make<ZQLoginPassportDataSource>(std::move(delegate));
    case EZQNetworkPassportValidCodeTag: return kit::make<ZQPassportValidateCodeDataSource>(std::move(delegate));
    case EZQNetworkLoginTag: return kit::make<ZQLoginDataSource>(std::move(delegate));
    default: return kit::make<TestDataSource>(std::move(delegate));
    }
}

// A private library root and keychain (FoundationTest), a fresh HTTP transport, the built-in
// server addresses and no response cache folder; everything is put back afterwards.
class NetworkTest : public FoundationTest {
protected:
    NetworkTest() { OVRequestCache::sharedCache()->setStoragePath(QString()); }
    ~NetworkTest() override
    {
        OVRequestCache::sharedCache()->waitForPendingWrites(); // before the folder goes
        OVRequestCache::sharedCache()->setStoragePath(QString());
    }

    // Puts these server addresses in place for the rest of the test.
    static void useServers(const std::shared_ptr<ServerSettings> &settings)
    {
        ServerSettings::replace(settings);
        EXPECT_EQ(ServerSettings::shared(), settings) << "refused: not https, nor http on loopback";
    }
    // The addresses of a running sandbox, whose test authority the transport then trusts.
    static void useSandbox(const kit::test::SandboxProcess &sandbox)
    {
        const auto settings = ServerSettings::fromSandboxInfo(QJsonDocument(sandbox.info()).toJson(QJsonDocument::Compact));
        ASSERT_TRUE(settings.has_value());
        useServers(std::make_shared<ServerSettings>(*settings));
        ASSERT_FALSE(settings->trustCertificateAuthority().isSet());
    }

    kit::test::ScopedService<kit::HttpTransport> scopedTransport{std::make_shared<kit::HttpTransport>()};
    kit::test::ScopedService<ServerSettings> scopedServers{std::make_shared<ServerSettings>(ServerSettings::defaults())};

    // Waits (on socket events) until `delegate` has its outcome, then lets queued events run.
    static bool waitForAnswer(const RecordingDataSourceDelegate &delegate)
    {
        const bool ok = kit::test::waitFor([&] { return delegate.answered(); });
        kit::test::drainEvents();
        return ok;
    }

    // A signed-in merchant whose stored single-device token is `token`.
    void signInWithToken(const QString &userId, const QString &token)
    {
        if (!manager) launch();
        signIn(userId);
        manager->userHistory()->updateUserInfo(token, QStringLiteral("userAccess_token"));
    }
};
