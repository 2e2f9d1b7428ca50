#include "BidListPageFixture.h"

#include "bidlist/cells/BidCategoryCell.h"
#include "grab/outcome/ZQRobOrderWaitingViewController.h"

#include "foundation/messages/ZQMessageBarModel.h"
#include "kit/ui/UiTestSupport.h"
#include "kit/ui/table/RefreshControl.h"

#include <QSet>

// A grab from a list row whose answer is lost after the server took it, while the grab-result
// push has come first: the push settles it, and nothing of the lost answer reaches the merchant,
// not even through the list refresh the push started.
using namespace bidlisttest;

TEST_F(BidListPageTest, AGrabSettledByItsPushedResultIsToldNothingOfItsLostAnswer)
{
    speakTls();
    rows = {fullRow(1, QStringLiteral("880001")), fullRow(2, QStringLiteral("880002"))};
    // Five calls keep five of the host's six connections busy, so that the list refresh waits
    // for one while the grab's is lost. The grab is taken, then hung up on, every time it comes.
    int grabs = 0;
    int grabIndex = -1;
    server.setHandler([&](const kit::test::TestHttpRequest &r) {
        if (r.path == "/busy") return kit::test::TestHttpResponse::held();
        if (r.path != "/app/order/bidding") return answer(r);
        if (++grabs > 1) return kit::test::TestHttpResponse::hungUp();
        grabIndex = r.index;
        return kit::test::TestHttpResponse::held();
    });
    auto page = open<ZQBiddingServiceStateViewController>();
    waitForList(page.get());
    std::vector<kit::HttpCallPtr> busy;
    for (int i = 0; i < 5; ++i) {
        kit::HttpRequest call;
        call.url = server.url(QStringLiteral("/busy"));
        busy.push_back(kit::HttpTransport::shared()->send(call, {}));
    }
    ASSERT_TRUE(kit::test::waitFor([&] { return requestsTo("/busy").size() == 5; }));

    look();
    auto *cell = static_cast<BidCategoryCell *>(page->tableView()->cellForRow({0, 0}));
    ASSERT_NE(cell, nullptr);
    kit::test::tapCenter(cell->card().grabIcon());
    ASSERT_TRUE(kit::test::waitFor([&] { return grabIndex >= 0; }));

    // The result is pushed ahead of the answer, and the list refreshes for it.
    auto result = banner(101, QStringLiteral("抢单成功"));
    result->setInfo({{"status", 1}, {"info", QVariantMap{{"bidId", "880001"}, {"orderId", "70001"}}}});
    post(QStringLiteral("MessageBarShow"), result);
    ASSERT_TRUE(kit::test::spinUntil([&] { return page->refreshHeader()->isRefreshing(); }, 1000));
    kit::test::drainEvents();
    ASSERT_EQ(requestsTo("/api/getBids").size(), 1) << "the refresh waits for a connection";
    EXPECT_EQ(nav->topPage(), page.get()) << "the push alone opens no page";

    // The grab's connection is lost; the answer never comes.
    ASSERT_TRUE(server.respond(grabIndex, kit::test::TestHttpResponse::hungUp()));
    ASSERT_TRUE(kit::test::waitFor([&] { return nav->topPage() != page.get(); }));
    ASSERT_TRUE(kit::test::waitFor([&] { return !page->tableViewSource()->isLoading(); }));
    kit::test::drainEvents();

    auto *outcome = qobject_cast<ZQRobOrderWaitingViewController *>(nav->topPage());
    ASSERT_NE(outcome, nullptr);
    EXPECT_EQ(outcome->state(), ZQRobOrderWaitingViewController::kSuccess);
    EXPECT_EQ(outcome->title(), "抢单成功");
    EXPECT_EQ(nav->pages().size(), 2) << "one outcome";
    QStringList told;
    for (const auto &d : dialogs->shown) told << d.title + "/" + d.message;
    EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
    EXPECT_EQ(requestsTo("/api/getBids").size(), 2) << "the refresh was answered";
    QSet<QByteArray> ids;
    for (const auto &r : requestsTo("/app/order/bidding")) ids << r.header("requestId");
    EXPECT_EQ(ids.size(), 1) << "one grab, however often it was sent";
}
