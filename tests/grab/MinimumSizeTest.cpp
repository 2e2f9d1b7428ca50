/*
 * Checks in the smallest window, and in windows resized across sizes, that the pop-up with each
 * card kind and the outcome page in its success, failure and sold-out states keep every control
 * whole. For the pop-up it also checks the card's width and its centring.
 */
#include "grab/GrabFixture.h"

#include "grab/outcome/ZQRobOrderWaitingViewController.h"

#include "support/ClippedControls.h"
#include "support/ProcessEvents.h"

// The pop-up with each card and the outcome page in the smallest window the merchant can make
// (kit::Window::kMinimumSize): every control shows whole.
using namespace grabtest;

TEST_F(GrabTest, ThePopUpAndTheOutcomePageShowTheirControlsWholeInTheSmallestWindow)
{
    // The assertion makes every later check run at kit::Window::kMinimumSize, whatever the window
    // did with 320 × 480.
    window.resize(QSize(320, 480));
    ASSERT_EQ(window.size(), kit::Window::kMinimumSize);
    showPage();
    for (int type = 1; type <= 7; ++type) {
        auto model = kit::ClassRegistry<ZQBiddingRoborderModel>::shared().create(RobOrderCards::modelClassName(type));
        // Each kind gets its own bid ID, "91" to "97".
        model->fillModelWithDic(QVariantMap{{"bidId", QStringLiteral("9%1").arg(type)}, {"displayType", type},
                                            {"title", "新房装修"}, {"fee", "15"}, {"originalFee", "30"},
                                            {"location", "北京市朝阳区望京街道望京西园三区"}});
        model->setSpeechStr(QStringLiteral("新订单"));
        model->setERobOrderType(type);
        post(model);
        time.advance(3);
        ASSERT_TRUE(popUpShows());
        // clippedControls is expected to return an empty list. The card kind is printed so a
        // failure names the card.
        EXPECT_EQ(kit::test::clippedControls(&window), QStringList()) << type;
        // Closes the pop-up before the next kind is posted.
        mediator()->shutDownWindow();
    }
    for (const qint64 state : {ZQRobOrderWaitingViewController::kSuccess, ZQRobOrderWaitingViewController::kFailure,
                               ZQRobOrderWaitingViewController::kSoldOut}) {
        // The page is built with 0 and given its state afterwards, while the next test passes the
        // state to kit::make.
        auto outcome = kit::make<ZQRobOrderWaitingViewController>(0, QStringLiteral("881"));
        outcome->setState(state);
        nav->pushPage(outcome, false);
        kit::test::drainEvents();
        EXPECT_EQ(kit::test::clippedControls(&window), QStringList()) << state;
        nav->popPage(false);
    }
}

TEST_F(GrabTest, TheOutcomePageMadeInAWideWindowFollowsItAndStaysWholeWhenItNarrows)
{
    window.resize(1280, 1024);
    showPage();
    for (const qint64 state : {ZQRobOrderWaitingViewController::kSuccess, ZQRobOrderWaitingViewController::kFailure,
                               ZQRobOrderWaitingViewController::kSoldOut}) {
        SCOPED_TRACE(state);
        // A previous iteration may leave the window narrow, so each state starts from the wide
        // window again.
        window.resize(1280, 1024);
        auto outcome = kit::make<ZQRobOrderWaitingViewController>(state, QStringLiteral("881"));
        nav->pushPage(outcome, false);
        kit::test::drainEvents();
        window.resize(kit::Window::kMinimumSize);
        kit::test::drainEvents();
        EXPECT_EQ(kit::test::clippedControls(&window), QStringList());
        if (state == ZQRobOrderWaitingViewController::kSuccess) {
            // In the window's middle as it is now, at a phone's width.
            EXPECT_EQ(outcome->successView()->frame().size(), QSizeF(375, 350));
            EXPECT_NEAR(outcome->successView()->frame().center().y(), 667 / 2.0, 0.51);
            // Widening the window again checks that the success view follows it back to the
            // middle, at 640 and 512.
            window.resize(1280, 1024);
            kit::test::drainEvents();
            EXPECT_NEAR(outcome->successView()->frame().center().x(), 640, 0.51);
            EXPECT_NEAR(outcome->successView()->frame().center().y(), 1024 / 2.0, 0.51);
        }
        nav->popPage(false);
    }
}

TEST_F(GrabTest, ThePopUpStaysAPhoneWideCardCentredOverAWideWindow)
{
    showPage();
    auto model = kit::ClassRegistry<ZQBiddingRoborderModel>::shared().create(RobOrderCards::modelClassName(1));
    model->fillModelWithDic(QVariantMap{{"bidId", QStringLiteral("91")}, {"displayType", 1}, {"title", "新房装修"},
                                        {"fee", "15"}, {"originalFee", "30"}});
    model->setSpeechStr(QStringLiteral("新订单"));
    model->setERobOrderType(1);
    post(model);
    time.advance(1);
    ASSERT_TRUE(popUpShows());
    for (const QSize size : {QSize(1280, 1024), QSize(800, 900), kit::Window::kMinimumSize}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        kit::test::drainEvents();
        // The alert window covers the whole main window at each size.
        EXPECT_EQ(mediator()->alertWindow()->geometry(), QRect(QPoint(0, 0), size));
        const QRectF card = kit::frameOf(this->card());
        // The card is 40 narrower than the window but at most 335 wide: for 1280 or 800 it is 335,
        // and a 320-wide window would give 280.
        EXPECT_EQ(card.width(), std::min(size.width() - 40.0, 335.0));
        EXPECT_NEAR(card.center().x(), size.width() / 2.0, 0.51);
        EXPECT_NEAR(card.center().y(), size.height() / 2.0, 0.51);
        EXPECT_EQ(kit::test::clippedControls(&window), QStringList());
    }
    mediator()->shutDownWindow();
}
