#pragma once

#include "foundation/FoundationFixture.h"
#include "foundation/network/OVDataSource.h"
#include "foundation/network/OVRequestCache.h"
#include "foundation/network/ServerSettings.h"
#include "kit/core/Values.h"
#include "kit/net/HttpTransport.h"
#include "support/HttpTestServer.h"
#include "support/ProcessEvents.h"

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

// A data source whose address and tag a test chooses.
class TestDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;
    void startWith(const QString &url, qint64 tag, qint64 method = 0, const QVariantMap &arguments = {})
    {
        setNetworkTag(tag);
        request()->setRequestURL(url);
        request()->setRequestMethod(method);
        request()->setRequestArgument(arguments);
        start();
    }
};

// A private library root and keychain (FoundationTest), a fresh HTTP transport, the built-in
// server addresses and no response cache folder; everything is put back afterwards.
class NetworkTest : public FoundationTest {
protected:
    NetworkTest()
    {
        kit::HttpTransport::setShared(std::make_shared<kit::HttpTransport>());
        ServerSettings::setShared(std::make_shared<ServerSettings>(ServerSettings::defaults()));
        OVRequestCache::sharedCache()->setStoragePath(QString());
    }
    ~NetworkTest() override
    {
        OVRequestCache::sharedCache()->waitForPendingWrites(); // before the folder goes
        OVRequestCache::sharedCache()->setStoragePath(QString());
        ServerSettings::setShared(nullptr);
        kit::HttpTransport::setShared(nullptr);
    }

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
