/*
 * Checks what the default ApplicationHooks start when ZQBiddingSettingManager prepares the
 * application. The fixture runs a local HTTP server, points the business base at it, and puts in
 * default hooks, default client settings, a manual clock, fake reachability and recording
 * reporters, each for the length of the test. start() makes a fresh manager the shared one, sets
 * its environment, and calls startUsageStatistics before prepareApplication. The tests compare the
 * reporter lines, the version request and the reachability watch for production and for the test
 * environment.
 */
#include "../network/NetworkFixture.h"
#include "foundation/account/ClientSettings.h"
#include "foundation/log/ZQLogEngine.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/net/Reachability.h"
#include "support/FakeReachability.h"
#include "support/ManualTime.h"
#include "support/RecordingReporters.h"

namespace {

// The preparation steps that foundation takes itself when the app keeps the default hooks.
class AppHooks : public NetworkTest {
protected:
    AppHooks()
    {
        // Every request gets the same JSON answer, so the tests only count requests and read their
        // targets.
        server.setHandler([](const kit::test::TestHttpRequest &) { return kit::test::TestHttpResponse::json(R"({"status":"0"})"); });
        EXPECT_TRUE(server.start());
        auto settings = std::make_shared<ServerSettings>(ServerSettings::defaults());
        // The port exists only after start(), so the business base is built afterwards; the
        // production watch then targets the host 127.0.0.1.
        settings->businessBase = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        useServers(settings);
    }
    std::shared_ptr<ZQBiddingSettingManager> start(bool testEnv)
    {
        manager = std::make_shared<ZQBiddingSettingManager>();
        ZQBiddingSettingManager::replace(manager);
        manager->setTestEnv(testEnv);
        manager->startUsageStatistics();
        manager->prepareApplication();
        return manager;
    }

    kit::test::ScopedService<ApplicationHooks> defaults{std::make_shared<ApplicationHooks>()};
    kit::test::ScopedService<ClientSettings> clientSettings{std::make_shared<ClientSettings>(ClientSettings::defaults())};
    kit::test::ManualTime time;
    kit::test::FakeReachabilityScope net;
    kit::test::RecordingReporters reporters;
    kit::test::HttpTestServer server;
    // Read from the scoped client settings, so the expected app ids and keys follow whatever
    // defaults() holds.
    const std::shared_ptr<const ClientSettings> keys = clientSettings.get();
    const QString version = OVCommonTools::appBundleVersion();
};

} // namespace

TEST_F(AppHooks, ProductionStartsStatisticsCrashReporterLogEngineVersionCheckAndWatch)
{
    start(false);
    // Production sends the bundle version with the production statistics id, then starts the crash
    // reporter; no issue reporter line appears.
    EXPECT_EQ(reporters->lines, (QStringList{"statistics " + version + " " + keys->statisticsAppId, "crash"}));
    EXPECT_TRUE(ZQLogEngine::sharedInstance()->isRunning());
    ASSERT_TRUE(manager->appVersionDataSource());
    ASSERT_TRUE(kit::test::waitFor([&] { return server.requestCount() == 1; }));
    EXPECT_EQ(server.requests()[0].target, "/app/getversion/ios?platform=2");

    ASSERT_EQ(net.made.size(), 1);
    EXPECT_EQ(net.last()->kind(), kit::Reachability::Kind::Host);
    EXPECT_EQ(net.last()->target(), "127.0.0.1");
    EXPECT_TRUE(net.last()->started);
    // The log is made only now, so it records just the notifications caused by losing and then
    // regaining the network: a show, then a hide.
    NotificationLog log;
    net.last()->set(kit::Reachability::Status::NotReachable);
    net.last()->set(kit::Reachability::Status::ReachableViaWiFi);
    EXPECT_EQ(log.names.filter("MessageBar"), (QStringList{"MessageBarShow", "MessageBarHide"}));
}

TEST_F(AppHooks, TestEnvironmentStartsTheIssueReporterAndWatchesAnAddress)
{
    start(true);
    // The test environment uses the test statistics id and starts the issue reporter instead of
    // the crash reporter.
    EXPECT_EQ(reporters->lines, (QStringList{"statistics " + version + " " + keys->statisticsTestAppId,
                                             "issue " + keys->issueReporterAppKey + " 2 1"}));
    EXPECT_EQ(net.last()->kind(), kit::Reachability::Kind::Address);
}

TEST_F(AppHooks, ExcludedAccountsAreNotCounted)
{
    auto settings = std::make_shared<ClientSettings>(ClientSettings::defaults());
    settings->statisticsExcludedUserIds = {"42"};
    kit::test::ScopedService<ClientSettings> excluding(settings);
    start(false);
    signIn("42");
    // Drops the lines from start(), so only the repeated call below is judged.
    reporters->lines.clear();
    manager->startUsageStatistics();
    EXPECT_TRUE(reporters->lines.isEmpty());
    manager->setTestEnv(true); // the test environment counts everyone
    manager->startUsageStatistics();
    EXPECT_EQ(reporters->lines, QStringList{"statistics " + version + " " + keys->statisticsTestAppId});
}
