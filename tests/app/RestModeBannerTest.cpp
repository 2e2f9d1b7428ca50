#include "AppFixture.h"

#include "app/ZQBiddingMainViewController.h"

#include "ui/banner/ZQBiddingMessageBar.h"

#include "kit/ui/Geometry.h"

using namespace apptest;

namespace {

using RestModeBanner = AppTest;

// In rest mode new bids arrive as banners on the main page's list; in service mode they pop up
// instead, and the list shows none.
TEST_F(RestModeBanner, ANewBidSlidesInAsABannerOnTheRestListOnly)
{
    recordBuild();
    signInMerchant(QStringLiteral("10001"));
    launch();
    const auto main = delegate->root()->mainViewController();
    ASSERT_TRUE(main);
    const auto newBid = [] { return banner(ZQPushTypeNewBid, QStringLiteral("新订单，公司注册")); };

    post("MessageBarShow", newBid());
    EXPECT_FALSE(main->serviceController()->messageBar()) << "service mode: the pop-up's, not a banner";

    setServiceType(ZQUserServiceTypeRelax);
    kit::test::drainEvents();
    post("MessageBarShow", newBid());
    ZQBiddingMessageBar *bar = main->relaxController()->messageBar();
    ASSERT_TRUE(bar);
    kit::test::drainEvents();
    EXPECT_TRUE(bar->isVisibleTo(window()));
    EXPECT_EQ(kit::frameOf(bar).top(), 0) << "slid in at the top of the list";
    EXPECT_EQ(kit::frameOf(bar).height(), ZQBiddingMessageBar::kHeight);

    post("MessageBarHide", newBid());
    kit::test::drainEvents();
    EXPECT_EQ(kit::frameOf(bar).bottom(), 0) << "and out again";
}

} // namespace
