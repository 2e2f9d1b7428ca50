/*
 * Checks every shell page at the window's minimum size for clipped controls: the guide pictures,
 * login, phone binding, the main page, its menu and the phone change page. launchSmallest
 * relaunches and shrinks the window; expectWhole drains events, expects an empty list of clipped
 * controls, and takes a screenshot when asked. The stored state set before each relaunch chooses
 * which first page appears.
 */
#include "AppFixture.h"

#include "app/ZQBidUserGuideViewController.h"
#include "app/ZQBiddingMainViewController.h"

#include "ui/screens/ZQBidUpdatePhoneViewController.h"
#include "ui/screens/ZQBiddingLoginViewController.h"

#include "kit/ui/views/ScrollView.h"
#include "support/ClippedControls.h"
#include "support/Screenshots.h"

// The shell's pages in the smallest window the merchant can make (kit::Window::kMinimumSize):
// every control shows whole.
using namespace apptest;

namespace {

class MinimumSize : public AppTest {
protected:
    // Launches and makes the window as small as it goes.
    void launchSmallest()
    {
        launch();
        // The ASSERT below holds only if the window ends exactly at kMinimumSize after this
        // request.
        window()->resize(QSize(320, 480));
        kit::test::drainEvents();
        ASSERT_EQ(window()->size(), kit::Window::kMinimumSize);
    }
    void expectWhole(const QString &tag)
    {
        kit::test::drainEvents();
        EXPECT_EQ(kit::test::clippedControls(window()), QStringList()) << qPrintable(tag);
        kit::test::screenshotIfAsked(window(), tag);
    }
};

} // namespace

TEST_F(MinimumSize, EveryShellPageShowsItsControlsWhole)
{
    launchSmallest();
    auto guide = delegate->userGuideViewController();
    ASSERT_TRUE(guide);
    for (int page = 0; page < ZQBidUserGuideViewController::kPageCount; ++page) {
        // Each picture is one window width wide, so the offset is page × current width.
        guide->scrollView()->setContentOffset(QPointF(page * window()->width(), 0));
        expectWhole(QStringLiteral("guide%1").arg(page + 1));
    }

    // With the build recorded and nobody signed in, the relaunch shows login.
    recordBuild();
    launchSmallest();
    ASSERT_TRUE(delegate->loginController());
    delegate->loginController()->didGetValidCodeImageData({});
    expectWhole(QStringLiteral("login"));

    signInMerchant(QStringLiteral("10001"), true);
    launchSmallest();
    ASSERT_TRUE(delegate->userPhoneValidateViewController());
    expectWhole(QStringLiteral("phoneBinding"));

    signInMerchant(QStringLiteral("10001"));
    launchSmallest();
    ASSERT_TRUE(delegate->root());
    expectWhole(QStringLiteral("main"));
    // The menu is checked open, then closed before the phone change page is pushed.
    delegate->root()->showSlider();
    expectWhole(QStringLiteral("menu"));
    delegate->root()->resetSlider();
    delegate->root()->mainViewController()->navigationController()->pushPage(kit::make<ZQBidUpdatePhoneViewController>(), false);
    expectWhole(QStringLiteral("phoneChange"));
}
