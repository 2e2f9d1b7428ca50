/*
 * Tests the grab outcome page, a ZQRobOrderWaitingViewController pushed on the fixture's
 * navigation stack in a chosen state. Each test reads which result views are visible, and the
 * title, through shown(). A recording ShellRouting is installed as the root service, so button
 * taps can be checked as "main"/"myOrders" calls rather than as navigation. Banners reach the page
 * in two ways: posted as "MessageBarShow" notifications, or handed to handlePushMessageModel. The
 * confirming state's wait is run out by advancing the fixture's manual clock by kConfirmSeconds.
 */
#include "grab/GrabFixture.h"

#include "grab/outcome/ZQRobOrderWaitingViewController.h"

#include "ui/banner/ZQBiddingMessageBar.h"
#include "ui/pages/ShellRouting.h"

using namespace grabtest;

namespace {

// The root page's two operations the outcome page calls.
class OutcomeRecordingRoot : public ShellRouting {
public:
    // Each call is kept as text with the flag printed as 0 or 1, so an animated call to the main
    // page reads "main 1".
    void backToMainViewControllerWithAnimation(bool animated) override { calls << QStringLiteral("main %1").arg(animated); }
    void showMyOrderViewControllerWithAnimation(bool animated) override { calls << QStringLiteral("myOrders %1").arg(animated); }
    QStringList calls;
};

class OutcomePage : public GrabTest {
protected:
    // The state is set before the push and the push is not animated, so the chosen view can be
    // checked as soon as this returns.
    std::shared_ptr<ZQRobOrderWaitingViewController> open(qint64 state, const QString &bidId = QStringLiteral("b1"))
    {
        auto outcome = kit::make<ZQRobOrderWaitingViewController>(0, bidId);
        outcome->setState(state);
        nav->pushPage(outcome, false);
        return outcome;
    }
    // Which view shows: "success", "failure", "soldOut", "confirming", "unconfirmed" or "" for
    // none; and the title.
    static QString shown(const ZQRobOrderWaitingViewController &page)
    {
        QStringList views;
        // A view that was never made is null and is skipped. Visibility is measured against the
        // page's loaded view, not the screen. Example: only the sold-out view visible gives
        // "soldOut 订单被抢走啦"; two visible views would join as "success,failure" before the title.
        const std::pair<QWidget *, const char *> all[] = {{page.successView(), "success"},
                                                          {page.failureView(), "failure"},
                                                          {page.soldOutView(), "soldOut"},
                                                          {page.confirmingView(), "confirming"},
                                                          {page.unconfirmedView(), "unconfirmed"}};
        for (const auto &[view, name] : all)
            if (view && view->isVisibleTo(page.viewIfLoaded())) views << name;
        // With no view visible the result is a space followed by the title.
        return views.join(u',') + " " + page.title();
    }
    // A detain-kind banner carrying the two fields the page tests: status and info.bidId. The
    // orderId is fixed.
    static std::shared_ptr<ZQMessageBarModel> grabResult(const QVariant &bidId, const QVariant &status)
    {
        auto model = banner(ZQPushTypeDetain, "抢单结果");
        model->setInfo({{"status", status}, {"info", QVariantMap{{"bidId", bidId}, {"orderId", "o1"}}}});
        return model;
    }

    std::shared_ptr<TestPage> root = showPage();
    std::shared_ptr<OutcomeRecordingRoot> routing = std::make_shared<OutcomeRecordingRoot>();
    // Installs routing as the ShellRouting service for the fixture's lifetime; it is declared
    // after routing because its initializer reads it.
    kit::test::ScopedService<ShellRouting> scopedRouting{routing};
};

TEST_F(OutcomePage, EachStateShowsItsViewAndTitle)
{
    auto page = open(ZQRobOrderWaitingViewController::kSoldOut);
    EXPECT_EQ(shown(*page), "soldOut 订单被抢走啦");
    EXPECT_EQ(page->soldOutView()->text(), "此单生意太火爆，已经被抢走了\n请下回早看早下手哦!");
    EXPECT_FALSE(page->soldOutView()->showButton());
    // Only the sold-out view exists yet; the success view is made when a state first needs it.
    EXPECT_FALSE(page->successView()) << "views are made on first use";
    page->setState(ZQRobOrderWaitingViewController::kSuccess);
    EXPECT_EQ(shown(*page), "success 抢单成功");
    page->setState(ZQRobOrderWaitingViewController::kFailure);
    EXPECT_EQ(shown(*page), "failure 抢单失败");
    // 0 is none of the known states, so the failure view from the last state stays.
    page->setState(0);
    EXPECT_EQ(shown(*page), "failure 抢单失败") << "no other state changes what shows";

    // Unloaded: a state loads the view.
    auto fresh = kit::make<ZQRobOrderWaitingViewController>(0, "b2");
    // A page made but never pushed has no view until setState loads it.
    EXPECT_FALSE(fresh->isViewLoaded());
    fresh->setState(ZQRobOrderWaitingViewController::kSuccess);
    EXPECT_TRUE(fresh->isViewLoaded());
    EXPECT_EQ(fresh->successView()->upLabel()->text(), "恭喜您，抢单成功!");
}

TEST_F(OutcomePage, OnlyAGrabResultOfItsOwnBidSwitchesIt)
{
    struct Row {
        const char *name;
        std::shared_ptr<ZQMessageBarModel> model;
        QString after;
        bool handled;
        // Matches open()'s default bid, so most rows need not set it.
        QString pageBid = QStringLiteral("b1");
    };
    // Status 1 gives success and any other status (0, 2) gives failure. A numeric bid 41 matches
    // the page bid "41", and a text status "1" still counts as success. Another bid, no bid, or a
    // banner of another kind leaves sold-out, and handlePushMessageModel returns false.
    const Row rows[] = {
        {"own bid, success", grabResult("b1", 1), "success 抢单成功", true},
        {"own bid, failure", grabResult("b1", 0), "failure 抢单失败", true},
        {"own bid, any other status", grabResult("b1", 2), "failure 抢单失败", true},
        {"own bid as a number", grabResult(41, "1"), "success 抢单成功", true, "41"},
        {"another bid", grabResult("b9", 1), "soldOut 订单被抢走啦", false},
        {"no bid", grabResult(QVariant(), 1), "soldOut 订单被抢走啦", false},
        {"a contact reminder", banner(ZQPushTypeCountDown, "提醒"), "soldOut 订单被抢走啦", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row runs twice, tapped through handlePushMessageModel and posted as a live banner;
        // both paths must leave the same view, and the posted banner must not become the page's
        // messageBar.
        for (bool tapped : {false, true}) {
            auto page = open(ZQRobOrderWaitingViewController::kSoldOut, row.pageBid);
            if (tapped) {
                EXPECT_EQ(page->handlePushMessageModel(row.model), row.handled);
            } else {
                uitest::UiTest::post("MessageBarShow", row.model); // in front: a banner it skips
                EXPECT_FALSE(page->messageBar()) << "no banner but the network one";
            }
            EXPECT_EQ(shown(*page), row.after);
            // Pops back to the root so that the next pass opens a fresh page.
            nav->popToRootPage(false);
        }
    }
    auto page = open(ZQRobOrderWaitingViewController::kSuccess);
    // A network banner is the one kind the page keeps as its messageBar.
    uitest::UiTest::post("MessageBarShow", banner(ZQPushTypeNetwork, "网络连接失败"));
    ASSERT_TRUE(page->messageBar());
    EXPECT_EQ(page->supportMessageBarType(), 16);
    EXPECT_TRUE(page->needShowAlertWindow());
}

TEST_F(OutcomePage, ButtonsGoOnGrabbingOrToMyOrdersThroughTheRoot)
{
    auto failed = open(ZQRobOrderWaitingViewController::kFailure, "b5");
    // Drops events logged while opening, so that the count of one below covers the tap alone.
    takeEvents();
    look(); // the merchant reads the outcome
    click(failed->failureView()->button());
    EXPECT_EQ(routing->calls, QStringList{"main 1"});
    // The continue button logs one event, with code "313" and the page's own bid "b5", and files
    // one report.
    const QList<QVariantMap> events = takeEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().value(ZQLogKey::co), "313");
    EXPECT_EQ(events.first().value(ZQLogKey::s1), "b5");
    EXPECT_EQ(takeReports(), QStringList{"ZQBidRPContinueBtn"});

    routing->calls.clear();
    auto grabbed = open(ZQRobOrderWaitingViewController::kSuccess, "b6");
    look();
    click(grabbed->successView()->checkButton());
    EXPECT_EQ(takeEventCodes(), QStringList{"314"});
    EXPECT_EQ(takeReports(), QStringList{"ZQBidRPCheckDetailBtn"});
    click(grabbed->successView()->backBUtton());
    EXPECT_EQ(takeEventCodes(), QStringList{"313"});
    // Check detail asks for my orders and back goes to main, each through the root service and
    // animated, in tap order.
    EXPECT_EQ(routing->calls, (QStringList{"myOrders 1", "main 1"}));
    EXPECT_EQ(nav->topPage(), grabbed.get()) << "the page leaves its own stack alone";
}

TEST_F(OutcomePage, AnUnansweredGrabIsConfirmedByItsResultOrSaidToBeNotKnownYet)
{
    // The result of its bid settles it, also one that comes after the wait.
    for (const bool late : {false, true}) {
        // In the late pass the whole kConfirmSeconds has passed when the own result is posted
        // (kConfirmSeconds − 1, then 1), and it must still switch the page to success.
        SCOPED_TRACE(late ? "late" : "in time");
        auto page = open(ZQRobOrderWaitingViewController::kConfirming);
        EXPECT_EQ(shown(*page), "confirming 确认抢单结果");
        EXPECT_FALSE(page->confirmingView()->checkButton()) << "nothing to do but wait";
        // Another bid's result posted during the wait must be ignored.
        uitest::UiTest::post("MessageBarShow", grabResult("b9", 1));
        time.advance(ZQRobOrderWaitingViewController::kConfirmSeconds - 1);
        EXPECT_EQ(shown(*page), "confirming 确认抢单结果") << "another bid's result changes nothing";
        if (late) time.advance(1);
        uitest::UiTest::post("MessageBarShow", grabResult("b1", 1));
        EXPECT_EQ(shown(*page), "success 抢单成功");
        // Runs a full further wait after the result, so an expired wait timer could not override
        // it.
        time.advance(ZQRobOrderWaitingViewController::kConfirmSeconds);
        EXPECT_EQ(shown(*page), "success 抢单成功") << "the wait ended with the result";
        nav->popToRootPage(false);
    }

    // None comes: not known yet, with the way to my orders.
    auto page = open(ZQRobOrderWaitingViewController::kConfirming);
    // With no result the page turns unconfirmed exactly at kConfirmSeconds.
    time.advance(ZQRobOrderWaitingViewController::kConfirmSeconds);
    EXPECT_EQ(shown(*page), "unconfirmed 抢单结果未知");
    EXPECT_EQ(page->unconfirmedView()->upLabel()->text(), "抢单结果暂未确认");
    click(page->unconfirmedView()->checkButton());
    click(page->unconfirmedView()->continueButton());
    EXPECT_EQ(routing->calls, (QStringList{"myOrders 1", "main 1"}));
    // The check button logs "314" and the continue button logs "313", in the order they were
    // clicked.
    EXPECT_EQ(takeEventCodes(), (QStringList{"314", "313"}));
    // A result that comes after the page has turned unconfirmed is still taken; status 0 gives
    // failure, and the call returns true.
    EXPECT_TRUE(page->handlePushMessageModel(grabResult("b1", 0)));
    EXPECT_EQ(shown(*page), "failure 抢单失败");
}

} // namespace
