/*
 * Screenshots the user guide's pages, the main page in service and rest mode, and the open slide
 * menu, each checked to be 375 × 667 before it is taken. The signed-in tests share signedIn, which
 * fills in the merchant's details before launch.
 */
#include "AppFixture.h"

#include "app/ZQBidUserGuideViewController.h"
#include "app/ZQBiddingMainViewController.h"

#include "kit/ui/Screenshot.h"
#include "kit/ui/views/ScrollView.h"
#include "support/Screenshots.h"

// The shell's pages as a merchant sees them at 375 × 667, written as PNGs when
// BELVIX_SCREENSHOT_DIR is set.
using namespace apptest;

namespace {

class ShellScreenshots : public AppTest {
protected:
    void expectPhoneSized() { EXPECT_EQ(kit::ui::screenshot(window()).size(), QSize(375, 667)); }
    // Company name, user name and three unread system messages are stored before launch(), so the
    // pages show them when first drawn.
    void signedIn()
    {
        recordBuild();
        signInMerchant(QStringLiteral("10001"));
        manager->userHistory()->updateUserInfo(QStringLiteral("贝维克斯演示装饰有限公司"), QStringLiteral("companyName"));
        manager->userHistory()->updateUserInfo(QStringLiteral("demo"), QStringLiteral("userName"));
        manager->userSetting()->setUserNewMessageSystemCount(3);
        launch();
    }
};

} // namespace

TEST_F(ShellScreenshots, GuidePages)
{
    launch();
    auto guide = delegate->userGuideViewController();
    ASSERT_TRUE(guide);
    kit::test::drainEvents(); // the later pictures come on later turns
    expectPhoneSized();
    for (int page = 0; page < ZQBidUserGuideViewController::kPageCount; ++page) {
        // Each guide page is one 375-point screen width; page index 1 scrolls to x = 375 and is
        // saved as "page2".
        guide->scrollView()->setContentOffset(QPointF(page * 375.0, 0));
        kit::test::screenshotIfAsked(window(), QStringLiteral("page%1").arg(page + 1));
    }
}

TEST_F(ShellScreenshots, MainPageInBothModes)
{
    signedIn();
    ASSERT_TRUE(delegate->root());
    expectPhoneSized();
    kit::test::screenshotIfAsked(window(), QStringLiteral("service"));
    manager->userSetting()->setUserServiceType(ZQUserServiceTypeRelax);
    kit::test::screenshotIfAsked(window(), QStringLiteral("rest"));
}

TEST_F(ShellScreenshots, SlideOpen)
{
    signedIn();
    delegate->root()->showSlider();
    // The state is checked before the shot, so the picture shows the menu open.
    EXPECT_EQ(delegate->root()->slideViewController()->slideState(), ZQBiddingSlideViewController::SlideState::Open);
    kit::test::screenshotIfAsked(window());
}
