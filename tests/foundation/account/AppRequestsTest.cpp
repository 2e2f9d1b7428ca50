/*
 * Exercises the app's own data sources (initial configuration, push token, version check,
 * foreground report) against a sandbox business server process, plus one offline test of how a
 * configuration answer is applied. The AppRequests fixture starts the sandbox, routes the network
 * to it, tells it this bundle's build is the latest, and launches. signInDemo() takes the
 * sandbox's session for the demo merchant and stores its ppu and token on the current user. A test
 * then starts a data source, waits through waitFor() until its request is answered and handled,
 * and reads the sandbox's request log, the merchant record or the recorded dialogs.
 */
#include "../network/NetworkFixture.h"
#include "foundation/account/ZQBidAppEnterForegroundDataSource.h"
#include "foundation/account/ZQBidInitAppDataSource.h"
#include "foundation/account/ZQBiddingUpdateAppDataSource.h"
#include "foundation/account/ZQSavePushTokenDataSource.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "kit/core/Bundle.h"
#include "support/FakeReachability.h"
#include "support/ManualTime.h"
#include "support/RecordingReporters.h"
#include "support/RecordingDialogPresenter.h"
#include "support/RecordingUrlOpener.h"
#include "support/SandboxProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using kit::test::SandboxProcess;

namespace {

using InitialConfiguration = FoundationTest;

// The app's own requests against the sandbox, signed in as the demo merchant.
class AppRequests : public NetworkTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        useSandbox(sandbox);
        // With the bundle's own build as the latest, an update alert appears only when a test
        // raises latestBuild.
        ASSERT_TRUE(sandbox.updateSettings({{"latestBuild", kit::integerValue(kit::Bundle::buildNumber())}}));
        launch();
    }
    void signInDemo()
    {
        const QJsonObject session = sandbox.openSession(SandboxProcess::demoUserId());
        // The ppu goes in with the user; the token is stored separately under the userAccess_token
        // key.
        manager->userHistory()->changeLoginWithUser(makeUser(SandboxProcess::demoUserId(), session.value("ppu").toString()));
        manager->userHistory()->updateUserInfo(session.value("token").toString(), "userAccess_token");
    }
    // Requests the business server got for `path`.
    QList<QJsonObject> requestsTo(const QString &path)
    {
        QList<QJsonObject> found;
        // The sandbox logs every request it got, launch traffic included; filtering by path keeps
        // only the endpoint under test.
        for (const QJsonValue &r : sandbox.requests())
            if (r.toObject().value("path").toString() == path) found << r.toObject();
        return found;
    }
    // Waits until the data source's call has been answered and handled.
    static void waitFor(const std::shared_ptr<OVDataSource> &ds)
    {
        // Finishing the request is not enough: draining events lets the handlers that update the
        // user or show dialogs run before the test looks.
        ASSERT_TRUE(kit::test::waitFor([&] { return !ds->request()->isExecuting(); }));
        kit::test::drainEvents();
    }

    SandboxProcess sandbox;
    kit::test::RecordingDialogs dialogs;
};

} // namespace

// Needs no server: applyConfig is called directly with hand-made answers.
TEST_F(InitialConfiguration, AnswerUpdatesTheMerchantPartByPart)
{
    kit::test::ManualTime time;
    launch();
    const QVariantMap full{{"kstAlertResult", QVariantMap{{"expireState", 1}, {"msg", "会员已过期"}}},
                           {"userPhoneResult", QVariantMap{{"status", 0}, {"userPhone", "13900139000"}}},
                           {"isIncrementalPull", 1}};
    // Without a current user not even the global auto-increment flag changes.
    ZQBidInitAppDataSource::applyConfig(full); // nobody signed in: nothing at all
    EXPECT_FALSE(manager->globalSetting()->supportAutoIncr());

    signIn("42");
    const auto user = [&] { return manager->userHistory()->currentUser(); };
    const QString defaultMsg = ZQBiddingUser::defaultKstExpiredMsg();
    // Each step applies one partial answer and states the whole expected result. For example,
    // "still expired" sends expireState 1 with a new text, but the first text stays. "phone
    // refused" (status 1) keeps the old phone, and isIncrementalPull 2 turns auto-increment off.
    // In "wrong shape" the non-map parts change nothing, yet the string "1" turns auto-increment
    // on.
    struct Step {
        const char *name;
        QVariantMap config;
        bool expired;
        QString msg, phone;
        bool autoIncr;
    } steps[] = {
        {"expired with a text", full, true, "会员已过期", "13900139000", true},
        {"still expired: the first text stays", {{"kstAlertResult", QVariantMap{{"expireState", 1}, {"msg", "新文字"}}}}, true,
         "会员已过期", "13900139000", false},
        {"valid again without a state", {{"kstAlertResult", QVariantMap{{"msg", ""}}}}, false, "会员已过期", "13900139000", false},
        {"expired without a text keeps the text", {{"kstAlertResult", QVariantMap{{"expireState", 1}, {"msg", ""}}}}, true,
         "会员已过期", "13900139000", false},
        {"phone refused", {{"userPhoneResult", QVariantMap{{"status", 1}, {"userPhone", "13700137000"}}}, {"isIncrementalPull", 2}},
         true, "会员已过期", "13900139000", false},
        {"parts of the wrong shape", {{"kstAlertResult", "0"}, {"userPhoneResult", QVariantList{}}, {"isIncrementalPull", "1"}}, true,
         "会员已过期", "13900139000", true},
        {"phone without a status counts as status 0", {{"userPhoneResult", QVariantMap{{"userPhone", "13600136000"}}}}, true,
         "会员已过期", "13600136000", false},
    };
    EXPECT_EQ(user()->kstExpiredMsg(), defaultMsg);
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        // Moving the clock 60 seconds per step makes each stamp distinct, so checking it proves
        // every call stamped the user, even when every part was rejected.
        time.advance(60);
        ZQBidInitAppDataSource::applyConfig(s.config);
        EXPECT_EQ(user()->kstExpired(), s.expired);
        EXPECT_EQ(user()->kstExpiredMsg(), s.msg);
        EXPECT_EQ(user()->userPhoneNumber(), s.phone);
        EXPECT_EQ(manager->globalSetting()->supportAutoIncr(), s.autoIncr);
        EXPECT_EQ(user()->appInitLastTime(), time.clock->now());
    }
    // Everything was saved: a new launch reads the same.
    launch();
    // A fresh launch reads the stored state, and the values from the last step come back.
    EXPECT_TRUE(user()->kstExpired());
    EXPECT_EQ(user()->userPhoneNumber(), "13600136000");
    EXPECT_FALSE(manager->globalSetting()->supportAutoIncr());
}

TEST_F(AppRequests, InitialConfigurationFromTheServer)
{
    signInDemo();
    // The sandbox setting is expected to come back as the incremental-pull flag, checked through
    // supportAutoIncr below.
    ASSERT_TRUE(sandbox.updateSettings({{"incrementalPull", true}}));
    auto ds = kit::make<ZQBidInitAppDataSource>();
    ds->initAppConfig();
    waitFor(ds);
    const auto user = manager->userHistory()->currentUser();
    EXPECT_EQ(user->userPhoneNumber(), SandboxProcess::demoPhone());
    EXPECT_EQ(user->kstExpired(), sandbox.merchant(SandboxProcess::demoUserId()).value("kstExpired").toBool());
    EXPECT_TRUE(manager->globalSetting()->supportAutoIncr());
    const auto sent = requestsTo("/app/global/params");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value("method").toString(), "POST");
    // A POST with an empty form: the request carries nothing beyond what the session adds.
    EXPECT_TRUE(sent[0].value("form").toObject().isEmpty());

    // A refusal shows its text.
    sandbox.injectFault("status", "5", "/app/global/params", 1, "系统繁忙");
    // A fresh data source gets the injected status 5 with its text, which shows in one alert
    // titled 提示.
    auto again = kit::make<ZQBidInitAppDataSource>();
    again->initAppConfig();
    waitFor(again);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].title, "提示");
    EXPECT_EQ(dialogs->shown[0].message, "系统繁忙");
}

TEST_F(AppRequests, PushTokenIsSentOnlyForASignedInMerchantWithAToken)
{
    manager->globalSetting()->setPushToken("device-token-1");
    // A token alone is not enough: signed out, no request reaches the sandbox.
    kit::make<ZQSavePushTokenDataSource>(manager->globalSetting())->savePushToken(); // signed out: nothing
    kit::test::drainEvents();
    EXPECT_TRUE(requestsTo("/app/global/params").isEmpty());

    // The change of account sends it (through the preparation hooks' default).
    kit::test::FakeReachabilityScope net;
    kit::test::RecordingReporters reporters;
    // The default hooks send the stored token when the account changes; the fake reachability and
    // recording reporters stand in for the services those hooks start.
    kit::test::ScopedService<ApplicationHooks> defaults(std::make_shared<ApplicationHooks>());
    signInDemo();
    // The merchant record must list exactly the one token; the request that carried it sends it as
    // deviceId.
    ASSERT_TRUE(kit::test::waitFor([&] {
        return sandbox.merchant(SandboxProcess::demoUserId()).value("pushTokens").toArray() == QJsonArray{"device-token-1"};
    }));
    const auto sent = requestsTo("/app/global/params");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value("form").toObject().value("deviceId").toString(), "device-token-1");

    manager->globalSetting()->setPushToken("");
    auto none = kit::make<ZQSavePushTokenDataSource>(manager->globalSetting());
    none->savePushToken(); // no token: nothing
    // With an empty token the request never starts, so this can be checked at once without
    // waiting.
    EXPECT_FALSE(none->request()->isExecuting());
}

TEST_F(AppRequests, VersionCheckReactsToAnOutdatedBuildOnly)
{
    kit::test::RecordingUrlOpener opener;
    const qint64 build = kit::integerValue(kit::Bundle::buildNumber());
    // One check per case. Forced updates offer only 确定, and a 500 from the version endpoint shows
    // nothing even though the build is outdated.
    struct Case {
        const char *name;
        QJsonObject settings;
        QString fault;
        QStringList buttons; // of the alert; none when nothing is shown
    } cases[] = {
        {"current", {{"latestBuild", build}, {"forceUpdate", false}}, "", {}},
        {"outdated", {{"latestBuild", build + 1}, {"forceUpdate", false}}, "", {"确定", "稍后再说"}},
        {"outdated, forced", {{"latestBuild", build + 1}, {"forceUpdate", true}}, "", {"确定"}},
        {"server error", {{"latestBuild", build + 1}}, "http", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->shown.clear();
        // An alert shown in one case would otherwise set the guard and silence the next case's
        // alert.
        manager->setHasShowUpdateAppAlertView(false);
        ASSERT_TRUE(sandbox.updateSettings(c.settings));
        // Only the server error case injects a fault, an "http" fault with code 500 on the version
        // endpoint.
        if (!c.fault.isEmpty()) sandbox.injectFault(c.fault, "500", "/app/getversion/ios");
        auto check = kit::make<ZQBiddingUpdateAppDataSource>();
        check->checkUpdate();
        waitFor(check);
        if (c.buttons.isEmpty()) {
            EXPECT_TRUE(dialogs->shown.isEmpty());
        } else {
            ASSERT_EQ(dialogs->shown.size(), 1);
            EXPECT_EQ(dialogs->shown[0].title, "app有更新");
            EXPECT_EQ(dialogs->shown[0].buttons, c.buttons);
        }
    }
    // The first logged check shows the method and query every check uses: GET with platform=2.
    const auto sent = requestsTo("/app/getversion/ios");
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent[0].value("method").toString(), "GET");
    EXPECT_EQ(sent[0].value("query").toObject().value("platform").toString(), "2");
}

TEST_F(AppRequests, ForegroundReportCountsAndShowsFailures)
{
    signInDemo();
    auto report = kit::make<ZQBidAppEnterForegroundDataSource>();
    report->appEnterForeground();
    waitFor(report);
    // The sandbox counts one report per call, and a successful report shows no dialog.
    report.reset();
    EXPECT_EQ(sandbox.merchant(SandboxProcess::demoUserId()).value("foregroundReports").toInt(), 1);
    EXPECT_TRUE(dialogs->shown.isEmpty());

    // The report runs to its end after its maker let go; an expired session signs out.
    hooks->reLoginAction = [this] { manager->logout(); };
    // The data source made on the next line is dropped at once, yet its expired answer still runs
    // the re-login hook, which here signs out, without a dialog.
    sandbox.injectFault("expired", "", "/app/appEnterForeground");
    kit::make<ZQBidAppEnterForegroundDataSource>()->appEnterForeground();
    ASSERT_TRUE(kit::test::waitFor([&] { return hooks->count("reLogin") == 1; }));
    EXPECT_FALSE(manager->isLogin());
    EXPECT_TRUE(dialogs->shown.isEmpty());
}
