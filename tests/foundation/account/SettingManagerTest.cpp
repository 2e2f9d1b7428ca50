/*
 * Tests ZQBiddingSettingManager's start-up through the fixture's hooks, which record each platform
 * step as a string in hooks->steps, let a test run code at a step through onStep, and hold the
 * reachability callback the manager registers. The tests cover the order of prepareApplication's
 * steps and which ones repeat on a second run, the test-environment variant, the lost-network
 * banner, the one-shot flags of a new build, sign-in and validation state, and the shared
 * instance.
 */
#include "../FoundationFixture.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "foundation/storage/ZQBiddingPathManager.h"
#include "foundation/tools/OVCommonTools.h"

#include <QDir>
#include <gtest/gtest.h>

using SettingManager = FoundationTest;

TEST_F(SettingManager, PreparationRunsItsStepsInOrder)
{
    // A merchant signed in during an earlier launch.
    launch();
    signIn("42");
    // The database is expected in Documents, named after the user id.
    const QString expectedDatabase = kit::Paths::documents() + "/42.sqlite";
    // The database manager, step log and cache path are reset so the check below proves
    // prepareApplication sets them again itself.
    ZQBidDBManager::replace(nullptr);
    hooks->steps.clear();

    // A fresh manager stands for the next launch of the app.
    manager = std::make_shared<ZQBiddingSettingManager>();
    ZQBiddingSettingManager::replace(manager);
    OVRequestCache::sharedCache()->setStoragePath(QString());
    // By the first step of the shell, the state is loaded, the folders made and the response
    // cache points at the user's folder.
    bool preparedBeforeTheShell = false;
    // Runs at "badge 0", the first step after the statistics one, and records whether everything
    // was already prepared at that moment.
    hooks->onStep = [&](const QString &step) {
        if (step != "badge 0") return;
        preparedBeforeTheShell = manager->globalSetting() && manager->userHistory() && manager->userSetting()
                                 && manager->messageHistory() && QDir(library() + "/ZQBidTemp").exists()
                                 && ZQBidDBManager::shareDBManager()->databasePath() == expectedDatabase
                                 && responseCacheFolder() == library() + "/ZQAdminUsers/42/ZQJsonCache";
    };
    // Called before preparation so the statistics step comes first; its last field is 0 here and 1
    // in the test environment below.
    manager->startUsageStatistics();
    manager->prepareApplication();
    EXPECT_TRUE(preparedBeforeTheShell);
    EXPECT_EQ(hooks->steps, (QStringList{
                                "statistics " + OVCommonTools::appBundleVersion() + " 0",
                                "badge 0",
                                "notifications 7",
                                "versionCheck",
                                "logEngine",
                                "crashReporter",
                                "watch biz.example.test 0",
                            }));

    // Again (after a change of account): state reloaded and version checked, but one log
    // engine and one reachability watch per process.
    const auto firstHistory = manager->userHistory();
    hooks->steps.clear();
    manager->prepareApplication();
    EXPECT_NE(manager->userHistory(), firstHistory);
    // The second run leaves out the statistics, log engine and watch steps.
    EXPECT_EQ(hooks->steps, (QStringList{"badge 0", "notifications 7", "versionCheck", "crashReporter"}));
}

TEST_F(SettingManager, TestEnvironmentStartsTheIssueReporterAndWatchesAnAddress)
{
    // Set before the manager is made; the watch step below names the host taken from it.
    hooks->host = "http://127.0.0.1:18080";
    manager = std::make_shared<ZQBiddingSettingManager>();
    ZQBiddingSettingManager::replace(manager);
    manager->setTestEnv(true);
    EXPECT_TRUE(manager->isTestEnv());
    manager->startUsageStatistics();
    manager->prepareApplication();
    EXPECT_EQ(hooks->count("statistics " + OVCommonTools::appBundleVersion() + " 1"), 1);
    EXPECT_EQ(hooks->count("issueReporter"), 1);
    // In the test environment the issue reporter starts instead of the crash reporter.
    EXPECT_EQ(hooks->count("crashReporter"), 0);
    EXPECT_EQ(hooks->steps.last(), "watch 127.0.0.1 1");
}

TEST_F(SettingManager, LostNetworkBecomesABannerUnlessInTheBackground)
{
    launch();
    // The launch must have registered a reachability callback for the calls below.
    ASSERT_TRUE(hooks->reachabilityChanged);
    manager->prepareApplication(); // a second preparation adds no second watch
    // Records the names of the notifications posted from here on and the last one's object.
    NotificationLog log;

    hooks->reachabilityChanged(false);
    ASSERT_EQ(log.names, QStringList{"MessageBarShow"});
    auto banner = log.last.objectAs<ZQMessageBarModel>();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->pushType(), 104);
    EXPECT_EQ(banner->contentType(), ZQMessageContentNetwork);
    EXPECT_EQ(banner->content(), "网络异常！请检查网络设置。");

    // In the background a lost network posts nothing; a regained one still posts the hide message.
    hooks->background = true;
    hooks->reachabilityChanged(false);
    EXPECT_EQ(log.names.size(), 1);
    hooks->reachabilityChanged(true);
    EXPECT_EQ(log.names.last(), "MessageBarHide");
    EXPECT_EQ(log.last.objectAs<ZQMessageBarModel>()->contentType(), ZQMessageContentNetwork);

    // A watch whose manager is gone reports to nobody.
    auto callback = hooks->reachabilityChanged;
    manager.reset();
    ZQBiddingSettingManager::replace(nullptr);
    callback(false);
    EXPECT_EQ(log.names.size(), 2);
}

TEST_F(SettingManager, NewBuildRaisesOneShotFlags)
{
    // storedBefore is the version written by an earlier launch, or null when there was none.
    struct Case {
        const char *name;
        QString storedBefore; // null: no earlier launch
        bool isNew, conditionPage, updateInfo;
    } cases[] = {
        {"first installation", QString(), true, true, false},
        {"update", "0", true, true, true},
        {"same build", OVCommonTools::appBundleBuildVersion(), false, false, false},
    };
    for (const Case &c : cases) {
        // Each case starts from an empty library, so the version stored by the previous case
        // cannot leak in.
        QDir(library()).removeRecursively();
        // A null value skips the earlier launch, so nothing is stored: a first installation.
        if (!c.storedBefore.isNull()) {
            launch();
            manager->globalSetting()->setAppVersion(c.storedBefore);
        }
        launch();
        EXPECT_EQ(manager->isNewVersion(), c.isNew) << c.name;
        EXPECT_EQ(manager->needShowConditionSettingPage(), c.conditionPage) << c.name;
        EXPECT_EQ(manager->needShowAppUpdateInfo(), c.updateInfo) << c.name;
        // The second read of each flag returns false.
        EXPECT_FALSE(manager->needShowConditionSettingPage()) << c.name; // one shot
        EXPECT_FALSE(manager->needShowAppUpdateInfo()) << c.name;
    }
}

TEST_F(SettingManager, LoginStateAndPhoneValidation)
{
    launch();
    EXPECT_FALSE(manager->isLogin());
    EXPECT_FALSE(manager->needValidate());
    signIn("42");
    EXPECT_TRUE(manager->isLogin());
    // After signIn the account needs validation until hasValidated is updated.
    EXPECT_TRUE(manager->needValidate());
    manager->userHistory()->updateUserInfo(false, "hasValidated");
    EXPECT_FALSE(manager->needValidate());
    manager->logout();
    EXPECT_FALSE(manager->isLogin());

    EXPECT_FALSE(manager->hasShowForceQuitAlertView());
    manager->setHasShowForceQuitAlertView(true);
    EXPECT_TRUE(manager->hasShowForceQuitAlertView());
}

TEST_F(SettingManager, SharedManagerIsOnePerProcessUntilReplaced)
{
    auto first = ZQBiddingSettingManager::sharedManager();
    EXPECT_EQ(ZQBiddingSettingManager::sharedManager(), first);
    // The shared manager was never prepared, so nobody is signed in and the user-log path is still
    // null.
    EXPECT_FALSE(first->isLogin()); // not prepared: nobody signed in
    EXPECT_TRUE(ZQBiddingPathManager::sharedManager().pathForUserLog().isNull());
}
