#include "grab/GrabFixture.h"

#include "grab/outcome/ZQRobOrderWaitingViewController.h"

#include "support/ClippedControls.h"
#include "support/ProcessEvents.h"

// The pop-up with each card and the outcome page in the smallest window the merchant can make
// (kit::Window::kMinimumSize): every control shows whole.
using namespace grabtest;

TEST_F(GrabTest, ThePopUpAndTheOutcomePageShowTheirControlsWholeInTheSmallestWindow)
{
    window.resize(QSize(320, 480));
    ASSERT_EQ(window.size(), kit::Window::kMinimumSize);
    showPage();
    for (int type = 1; type <= 7; ++type) {
        auto model = kit::ClassRegistry<ZQBiddingRoborderModel>::shared().create(RobOrderCards::modelClassName(type));
        model->fillModelWithDic(QVariantMap{{"bidId", QStringLiteral("9%1").arg(type)}, {"displayType", type},
                                            {"title", "新房装修"}, {"fee", "15"}, {"originalFee", "30"},
                                            {"location", "北京市朝阳区望京街道望京西园三区"}});
        model->setSpeechStr(QStringLiteral("新订单"));
        model->setERobOrderType(type);
        post(model);
        time.advance(3);
        ASSERT_TRUE(popUpShows());
        EXPECT_EQ(kit::test::clippedControls(&window), QStringList()) << type;
        mediator()->shutDownWindow();
    }
    for (const qint64 state : {ZQRobOrderWaitingViewController::kSuccess, ZQRobOrderWaitingViewController::kFailure,
                               ZQRobOrderWaitingViewController::kSoldOut}) {
        auto outcome = kit::make<ZQRobOrderWaitingViewController>(0, QStringLiteral("881"));
        outcome->setState(state);
        nav->pushPage(outcome, false);
        kit::test::drainEvents();
        EXPECT_EQ(kit::test::clippedControls(&window), QStringList()) << state;
        nav->popPage(false);
    }
}
