/*
 * Tests the message center page, which shows one row per kind (grab results, reminders, notices)
 * with the latest message's text and time and a badge from the kind's unread counter. openCenter
 * opens the page by class name into `page`; rows() reads each bidding-message cell's labels and
 * badge into RowText in row order. Tests set counters and post their notifications, store
 * messages, tap rows or feed banners, then read the rows again.
 */
#include "messages/MessagesFixture.h"

#include "messages/center/ZQBiddingMessageCell.h"
#include "messages/center/ZQBiddingMessageViewController.h"

#include "foundation/network/ServerSettings.h"
#include "kit/core/Clock.h"
#include "kit/ui/views/Badge.h"
#include "kit/ui/views/Label.h"
#include "support/HttpTestServer.h"
#include "support/ScopedService.h"
#include "support/Screenshots.h"

using namespace messagestest;

namespace {

// One row as shown: kind label, detail text, time label, whether the badge is visible and the
// badge's text.
struct RowText {
    QString type, detail, time;
    bool badgeShown;
    QString badge;
};

class MessageCenter : public MessagesTest {
protected:
    std::shared_ptr<ZQBiddingMessageViewController> page;
    void openCenter() { page = openByName<ZQBiddingMessageViewController>(QStringLiteral("ZQBiddingMessageViewController")); }
    QList<RowText> rows()
    {
        QList<RowText> out;
        for (ZQBaseCell *c : cells(page->tableView())) {
            auto *cell = qobject_cast<ZQBiddingMessageCell *>(c);
            // Cells of another type are skipped, so indices match the kind rows.
            if (!cell) continue;
            out.append({cell->messageTypeLabel()->text(), cell->messageContentLabel()->text(), cell->messageTimeLabel()->text(),
                        cell->badgeView()->isVisible(), cell->badgeView()->displayedText()});
        }
        return out;
    }
};

} // namespace

TEST_F(MessageCenter, EmptyHistoryShowsTheKindsWithoutTimesOrBadges)
{
    openCenter();
    EXPECT_EQ(page->title(), "消息中心");
    const QList<RowText> r = rows();
    ASSERT_EQ(r.size(), 3);
    const QStringList types{"抢单结果提醒", "倒计时提醒", "通知资讯"};
    // With no history the two local kinds show the empty text, while the notice row shows its own
    // tap hint.
    const QStringList details{"暂无消息", "暂无消息", "点击查看"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r[i].type, types[i]);
        EXPECT_EQ(r[i].detail, details[i]);
        EXPECT_TRUE(r[i].time.isEmpty());
        EXPECT_FALSE(r[i].badgeShown);
    }
}

TEST_F(MessageCenter, BadgesFollowTheCountersAndAStoredMessageUpdatesItsRowAtOnce)
{
    struct {
        qint64 count;
        bool shown;
        const char *text;
    } const badges[] = {{0, false, "0"}, {5, true, "5"}, {99, true, "99"}, {120, true, "99+"}};
    openCenter();
    for (const auto &b : badges) {
        manager->userSetting()->setUserNewMessageCountDownCount(b.count);
        // The row is read right after this post, so the counter change reaches the page through
        // the notification the page listens for.
        kit::NotificationCenter::defaultCenter().post(QStringLiteral("userNewCountDownMessageCountChanged"));
        const QList<RowText> r = rows();
        ASSERT_EQ(r.size(), 3);
        EXPECT_EQ(r[1].badgeShown, b.shown) << b.count;
        if (b.shown) {
            EXPECT_EQ(r[1].badge, QString::fromLatin1(b.text)) << b.count;
        }
    }
    // A time from today shows only as hours and minutes ("14:05"), so the date is built from the
    // clock's now in local time.
    const QString today = kit::Clock::shared()->now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
    store(101, {{"time", today + " 14:05"}, {"message", "抢单成功"}, {"success", 1}, {"orderId", "O-1"}});
    const QList<RowText> r = rows();
    EXPECT_EQ(r[0].detail, "抢单成功");
    EXPECT_EQ(r[0].time, "14:05");
    // Storing raised kind 101's counter to 1, shown on row 0.
    EXPECT_TRUE(r[0].badgeShown);
    EXPECT_EQ(r[0].badge, "1");
    kit::test::screenshotIfAsked(&window);
}

TEST_F(MessageCenter, RowsOpenTheirListsAndReadingAListHidesItsBadge)
{
    // The notice list asks its server as it opens; a local one answers. The built-in host would
    // be looked up for as long as the machine's resolver takes, and a lookup still running when
    // the test ends leaves the network thread's objects behind at the exit.
    kit::test::HttpTestServer server([](const kit::test::TestHttpRequest &) {
        // Answers every request with an empty result list, enough for the notice list to finish
        // its load.
        return kit::test::TestHttpResponse::json(R"({"status":"0","msg":"","result":{"data":[]}})");
    });
    ASSERT_TRUE(server.start());
    // A copy of the defaults with the business base pointed at the local server, installed only
    // for this test's scope.
    auto servers = std::make_shared<ServerSettings>(ServerSettings::defaults());
    servers->businessBase = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    const kit::test::ScopedService<ServerSettings> scopedServers{servers};
    store(101, {{"time", "2020-01-01 10:00"}, {"message", "抢单成功"}, {"success", 1}, {"orderId", "O-1"}});
    openCenter();
    ASSERT_TRUE(rows()[0].badgeShown);
    const QStringList pages{"ZQBiddingDetainViewController", "ZQBiddingCountDownViewController", "ZQBidSystemInfoViewController"};
    for (int row = 0; row < 3; ++row) {
        // Row i opens pages[i]; the page is popped before the next tap, with events drained so
        // each push and pop finishes.
        page->didSelectRow(page->tableView(), {0, row});
        kit::test::drainEvents();
        ASSERT_TRUE(top());
        EXPECT_EQ(top()->pageClassName(), pages[row]);
        nav->popPage(false);
        kit::test::drainEvents();
    }
    // Opening the grab-result list marked it read, so its badge went while the detail text stayed.
    EXPECT_FALSE(rows()[0].badgeShown);
    EXPECT_EQ(rows()[0].detail, "抢单成功");
}

TEST_F(MessageCenter, BannersAndTappedMessages)
{
    openCenter();
    setServiceType(ZQUserServiceTypeService);
    EXPECT_EQ(page->supportMessageBarType(), ZQMessageContentNetwork);
    setServiceType(ZQUserServiceTypeRelax);
    // The new-bid banner content is supported only at rest, on top of the network content.
    EXPECT_EQ(page->supportMessageBarType(), ZQMessageContentNetwork | ZQMessageContentNewBid);
    // Push types 100 new bid, 101 grab result, 102 reminder, 103 notice, 104 network.
    const struct {
        qint64 pushType;
        bool handled;
    } taps[] = {{100, false}, {101, true}, {102, true}, {103, true}, {104, false}};
    // Kinds 101 to 103 are handled by the center; 100 and 104 are not.
    for (const auto &t : taps) EXPECT_EQ(page->handlePushMessageModel(banner(t.pushType, QStringLiteral("x"))), t.handled) << t.pushType;
}
