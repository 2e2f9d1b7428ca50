#include "road/RoadFixture.h"

#include "foundation/messages/ZQBiddingMessageHistory.h"

// What the merchant sees and what the sandbox charged, for every answer a grab from the pop-up
// can get, in the real window: never charged and told it failed, never charged twice.
using namespace roadtest;

namespace {

class GrabMoney : public RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The demo merchant, signed in on this device (its push token known to the sandbox).
        recordBuild();
        const QJsonObject session = sandbox.controlPost(
            "/sessions", {{"userId", SandboxProcess::demoUserId()},
                          {"deviceToken", AppDelegate::deviceTokenText(kit::PushCenter::shared()->deviceToken())}})
                                        .body;
        ASSERT_FALSE(session.isEmpty());
        signInMerchant(SandboxProcess::demoUserId());
        manager->userHistory()->updateUserInfo(SandboxProcess::demoPhone(), QStringLiteral("userPhoneNumber"));
        manager->userHistory()->updateUserInfo(session.value("ppu").toString(), QStringLiteral("ppu"));
        manager->userHistory()->updateUserInfo(session.value("token").toString(), QStringLiteral("userAccess_token"));
        launchProgram();
        ASSERT_TRUE(mainPage());
        ASSERT_TRUE(until([&] { return !sandbox.pushDevices().isEmpty(); })) << "the push channel is open";
        while (!dialogs->open().isEmpty()) dialogs->tap(0); // the start's reminders
        takeDialogs();
    }

    void setDemo(qint64 balanceCents, bool kstExpired)
    {
        ASSERT_TRUE(sandbox.controlPost("/merchants/update", {{"userId", SandboxProcess::demoUserId()},
                                                              {"balanceCents", balanceCents}, {"kstExpired", kstExpired}})
                        .ok());
    }
    // What the merchant sees after the grab: the outcome page's title, the dialogs, and
    // whether the card is still up.
    QStringList seen()
    {
        QStringList out;
        if (outcome()) out << "page " + outcome()->title();
        out << takeDialogs();
        if (popUpShows()) out << "card";
        return out;
    }
    // Back to the main page with no pop-up, no dialog, no fault.
    void reset()
    {
        ASSERT_TRUE(sandbox.clearFaults());
        ShellRouting::shared()->backToMainViewControllerWithAnimation(false);
        settle();
        if (popUpShows()) time.advance(16); // its countdown closes it
        settle();
        while (!dialogs->open().isEmpty()) dialogs->tap(0);
        takeDialogs();
        StandardErrorReaction::setUpdateAlertShown(false);
        StandardErrorReaction::setForceQuitAlertShown(false);
        ASSERT_FALSE(popUpShows());
        ASSERT_EQ(topPage(), mainPage());
        ASSERT_TRUE(until([&] { return kit::PushCenter::shared()->channel().state() == kit::PushChannel::State::Open; }));
    }
    int grabResults() { return int(manager->messageHistory()->getMessageHistory(101)->size()); }
};

struct MoneyRow {
    const char *name;
    // Before the grab: the sandbox's state or faults for the pushed bid.
    std::function<void(SandboxProcess &, const QString &bidId)> prepare;
    // Seconds the manual clock moves once the sandbox has the grab (a time-out), and once the
    // outcome page shows (its wait for the result).
    double timeOut;
    double confirmWait;
    QStringList seen;
    bool charged;
};

} // namespace

TEST_F(GrabMoney, EveryAnswerShowsItsOutcomeAndChargesAtMostOnce)
{
    const QString demo = SandboxProcess::demoUserId();
    const QString grab = QStringLiteral("/app/order/bidding");
    const QList<MoneyRow> rows = {
        {"0 withdrawn",
         [](SandboxProcess &s, const QString &bid) { ASSERT_TRUE(s.controlPost("/bids/withdraw", {{"bidId", bid}}).ok()); }, 0, 0,
         {"抢单失败/抢单失败，请稍后再试!"}, false},
        {"1 sold out",
         [](SandboxProcess &s, const QString &bid) { ASSERT_TRUE(s.controlPost("/bids/take", {{"bidId", bid}}).ok()); }, 0, 0,
         {"page 订单被抢走啦"}, false},
        {"2 no balance",
         [demo](SandboxProcess &s, const QString &) {
             ASSERT_TRUE(s.controlPost("/merchants/update", {{"userId", demo}, {"balanceCents", 0}}).ok());
         },
         0, 0, {"抢单失败/您的余额不足，请充值后再抢单!", "card"}, false},
        {"3 grabbed", [](SandboxProcess &, const QString &) {}, 0, 0, {"page 抢单成功"}, true},
        {"4 grabbed before",
         [demo](SandboxProcess &s, const QString &bid) {
             ASSERT_TRUE(s.controlPost("/bids/take", {{"bidId", bid}, {"userId", demo}}).ok());
         },
         0, 0, {"抢单失败/您已抢过此单!", "card"}, false},
        {"5 failed",
         [demo](SandboxProcess &s, const QString &) {
             ASSERT_TRUE(s.controlPost("/merchants/update", {{"userId", demo}, {"kstExpired", true}}).ok());
         },
         0, 0, {"page 抢单失败"}, false},
        {"3 with a newer build",
         [grab](SandboxProcess &s, const QString &) { ASSERT_NE(s.injectFault("version", "99", grab), 0); }, 0, 0,
         {"page 抢单成功", "app有更新/您的版本不是最新版本！"}, true},
        {"3 answered after the time-out",
         [grab](SandboxProcess &s, const QString &) { ASSERT_NE(s.injectFault("slow", "3000", grab), 0); },
         31, 0, {"page 抢单成功"}, true},
        {"3 lost after it was served",
         [grab](SandboxProcess &s, const QString &) { ASSERT_NE(s.injectFault("lost", {}, grab, 0), 0); }, 0, 0,
         {"page 抢单成功"}, true},
        {"dropped after it was read",
         [grab](SandboxProcess &s, const QString &) { ASSERT_NE(s.injectFault("drop", {}, grab, 0), 0); },
         0, ZQRobOrderWaitingViewController::kConfirmSeconds, {"page 抢单结果未知"}, false},
    };
    for (const MoneyRow &row : rows) {
        SCOPED_TRACE(row.name);
        setDemo(100000, false);
        const int resultsBefore = grabResults();
        const QString bidId = pushBid(7);
        ASSERT_TRUE(until([&] { return popUpShows() && card()->bidID() == bidId; }));
        row.prepare(sandbox, bidId);
        const qint64 before = balanceCents();
        sandbox.clearRequests();
        tap(part<kit::Button>(card(), "robButton"));
        ASSERT_TRUE(until([&] { return !requestsTo(grab).isEmpty(); }));
        if (row.charged) {
            // The sandbox took it and pushes its result, also ahead of a late or lost answer.
            ASSERT_TRUE(until([&] { return grabResults() > resultsBefore; }));
        }
        if (row.timeOut > 0) {
            EXPECT_EQ(outcome(), nullptr) << "still waiting for the answer";
            // Only the grab still waits (the calls the push started are answered), so that the
            // jump of the clock times out the grab alone.
            ASSERT_TRUE(until([] { return kit::HttpTransport::shared()->runningCount() == 1; }));
            time.advance(row.timeOut);
        }
        ASSERT_TRUE(until([&] { return outcome() || !dialogs->shown.isEmpty() || !popUpShows(); }));
        if (row.confirmWait > 0) {
            // The calls the pushed bid started (its receipt, the list's refresh) are answered
            // first: the jump of the clock is the outcome page's wait, and times none of them out.
            idle();
            time.advance(row.confirmWait);
            settle();
        }
        // A result that was pushed settles the page that confirmed it.
        if (row.charged) {
            EXPECT_TRUE(until([&] { return outcome() && outcome()->state() == ZQRobOrderWaitingViewController::kSuccess; }));
        }
        const qint64 charged = before - balanceCents();
        shot(QString::fromLatin1(row.name).replace(u' ', u'-'));
        const QStringList shown = seen();
        EXPECT_EQ(shown, row.seen);
        EXPECT_EQ(charged > 0, row.charged) << charged;
        const QJsonObject record = bidRecord(bidId);
        if (charged > 0) {
            EXPECT_EQ(record.value("takenBy").toString(), demo) << "charged for its own order";
            EXPECT_EQ(charged, feeCents(record)) << "charged once";
            EXPECT_FALSE(shown.join(u' ').contains(QStringLiteral("失败"))) << "charged and told it failed";
            // However often the network layer sent it again, it was one grab.
            QSet<QString> grabIds;
            for (const QJsonObject &r : requestsTo(grab)) grabIds << r.value("headers").toObject().value("requestid").toString();
            EXPECT_EQ(grabIds.size(), 1) << requestsTo(grab).size() << " grab requests";
            EXPECT_FALSE(grabIds.contains(QString())) << "each carries the grab's id";
        }
        reset();
        ASSERT_FALSE(HasFatalFailure());
    }
}
