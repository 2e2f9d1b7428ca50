#include "../FoundationFixture.h"
#include "foundation/network/OVDataSource.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/storage/ZQBiddingPathManager.h"
#include "foundation/storage/ZQBiddingUserSetting.h"

#include <gtest/gtest.h>

using SessionValue = FoundationTest;

// The account state publishes every change; the parts below read only the published value.
TEST_F(SessionValue, FollowsEveryChangeOfTheAccountState)
{
    const auto session = [] { return SessionBoard::current(); };
    launch();
    EXPECT_EQ(session(), Session{});

    signIn("42");
    EXPECT_EQ(session().userId, "42");
    EXPECT_EQ(session().ppu, "ppu-42");
    manager->userHistory()->updateUserInfo("token-42", "userAccess_token");
    manager->userHistory()->updateUserInfo("13800000000", "userPhoneNumber");
    manager->userSetting()->setUserServiceType(ZQUserServiceTypeRelax);
    manager->setTestEnv(true);
    const Session signedIn{"42", "ppu-42", "token-42", "13800000000", ZQUserServiceTypeRelax, true};
    EXPECT_EQ(session(), signedIn);

    // What the readers make of it.
    const QVariantMap headers = OVDataSource::commonHeaderFields();
    EXPECT_EQ(headers.value("userId"), "42");
    EXPECT_EQ(headers.value("ppu"), "ppu-42");
    EXPECT_TRUE(ZQBiddingPathManager::sharedManager().pathForUserLog().endsWith("/ZQAdminUsers/42/ZQUserLog"));
    EXPECT_TRUE(ZQBiddingURLProxy::autoSettingPage().endsWith("/api/business/setting?userId=42"));

    // A new launch publishes what it loads; a change of account and a sign-out replace it.
    SessionBoard::shared()->publish({});
    launch();
    manager->setTestEnv(true);
    EXPECT_EQ(session(), signedIn);
    signIn("43");
    EXPECT_EQ(session().userId, "43");
    EXPECT_EQ(session().accessToken, "");
    EXPECT_EQ(session().serviceType, ZQUserServiceTypeService); // 43's own settings
    manager->logout();
    EXPECT_FALSE(session().isSignedIn());
    EXPECT_EQ(session().ppu, "");
    EXPECT_EQ(OVDataSource::commonHeaderFields().value("userId"), "");
    EXPECT_TRUE(ZQBiddingPathManager::sharedManager().pathForUserLog().isNull());
}
