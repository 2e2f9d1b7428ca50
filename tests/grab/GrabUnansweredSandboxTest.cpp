#include "grab/SandboxFixture.h"

#include "grab/outcome/ZQRobOrderWaitingViewController.h"
#include "grab/rob/ZQBiddingRobOrderWrapper.h"
#include "grab/rob/ZQRobOrderDataSource.h"

#include "ui/pages/PushRouting.h"

#include "foundation/account/StandardErrorReaction.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "kit/core/Values.h"
#include "kit/push/PushCenter.h"
#include "kit/push/PushReceiver.h"
#include "support/ManualLifecycle.h"

// Grabs from the pop-up card whose answer the sandbox spoils: the merchant is told the grab's
// own outcome, is charged at most once, and an answer that never came is confirmed by the
// grab-result push the sandbox sends over the real channel, or said to be not known yet.
using namespace grabtest;

namespace {

class UnansweredPushToShell : public kit::PushReceiver {
public:
    void didReceiveRemoteNotification(const QVariantMap &payload, kit::ApplicationState state) override
    {
        PushRouting::shared()->didReceivePush(payload, qint64(state));
    }
};

class GrabUnanswered : public SandboxGrabTest {
protected:
    void SetUp() override
    {
        SandboxGrabTest::SetUp();
        if (HasFatalFailure()) return;
        // Signed in with this device's push token, the channel open: the sandbox's grab-result
        // pushes arrive as they would in the app.
        push.setReceiver(&shell);
        const QJsonObject session = sandbox.controlPost("/sessions", {{"userId", kit::test::SandboxProcess::demoUserId()},
                                                                      {"deviceToken", QString::fromLatin1(push.deviceToken().toHex())}})
                                        .body;
        manager->userHistory()->updateUserInfo(session.value("ppu").toString(), QStringLiteral("ppu"));
        manager->userHistory()->updateUserInfo(session.value("token").toString(), QStringLiteral("userAccess_token"));
        ASSERT_FALSE(push.startChannel(QUrl(ServerSettings::shared()->pushGateway), kit::test::SandboxProcess::demoUserId(),
                                       session.value("ppu").toString()));
        ASSERT_TRUE(kit::test::waitFor([&] { return push.channel().state() == kit::PushChannel::State::Open; }));
        updateDemo({{"balanceCents", 100000}, {"kstExpired", false}});
    }
    void TearDown() override
    {
        push.stopChannel();
        StandardErrorReaction::setUpdateAlertShown(false);
        StandardErrorReaction::setForceQuitAlertShown(false);
        SandboxGrabTest::TearDown();
    }

    qint64 balanceCents()
    {
        const QString balance = sandbox.merchant(kit::test::SandboxProcess::demoUserId()).value("balance").toString();
        return qRound64(balance.toDouble() * 100);
    }
    int grabRequests()
    {
        int n = 0;
        for (const QJsonValue &r : sandbox.requests())
            if (r.toObject().value("path").toString() == QLatin1String("/app/order/bidding")) ++n;
        return n;
    }
    // Pops a new bid of the sandbox up and taps its grab button; the bid's push "info".
    QVariantMap popUpAndGrab()
    {
        const QVariantMap info = newBid(7);
        auto model = kit::ClassRegistry<ZQBiddingRoborderModel>::shared().create(QStringLiteral("ZQBidCommonRobOrderModel"));
        model->fillModelWithDic(info);
        model->setERobOrderType(7);
        post(model);
        dialogs->shown.clear();
        look();
        click(part<kit::Button>(card(), "robButton"));
        return info;
    }
    static qint64 feeCents(const QVariantMap &info) { return kit::integerValue(info.value("fee")) * 100; }
    ZQRobOrderWaitingViewController *outcome() const { return qobject_cast<ZQRobOrderWaitingViewController *>(nav->topPage()); }
    qint64 outcomeState() const { return outcome() ? outcome()->state() : 0; }
    QStringList alerts() const
    {
        QStringList texts;
        for (const auto &d : dialogs->shown) texts << d.title + "/" + d.message;
        return texts;
    }

    kit::test::ManualLifecycle life; // in front
    kit::PushCenter push;
    UnansweredPushToShell shell;
};

TEST_F(GrabUnanswered, TheGrabsOwnStatusDecidesBesideANewerBuildOrAnotherDevice)
{
    const struct {
        const char *name;
        const char *fault;
        const char *value;
        QString alert;
    } rows[] = {
        {"a newer build", "version", "99", QStringLiteral("app有更新/您的版本不是最新版本！")},
        {"a forced newer build", "version", "99F", QStringLiteral("app有更新/您的版本不是最新版本！")},
        {"another device's sign-in", "otherDevice", "", QStringLiteral("提示/账号在其他手机登录，您已被迫下线。请注意密码安全。")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        auto page = showPage();
        const qint64 before = balanceCents();
        ASSERT_NE(sandbox.injectFault(row.fault, row.value, "/app/order/bidding"), 0);
        popUpAndGrab();
        ASSERT_TRUE(kit::test::waitFor([&] { return outcomeState() != 0; }));
        EXPECT_EQ(outcomeState(), ZQRobOrderWaitingViewController::kSuccess);
        EXPECT_FALSE(popUpShows());
        EXPECT_EQ(alerts(), QStringList{row.alert}) << "the reaction still runs, beside the outcome";
        EXPECT_LT(balanceCents(), before) << "charged";
        StandardErrorReaction::setUpdateAlertShown(false);
        StandardErrorReaction::setForceQuitAlertShown(false);
    }
}

TEST_F(GrabUnanswered, AnAnswerLostAfterTheGrabWasServedChargesOnceAndShowsOneOutcome)
{
    auto page = showPage();
    const qint64 before = balanceCents();
    // Every answer to the grab is lost after the grab took effect: the first one, and the
    // first answer again for a request the network layer sends once more by itself.
    ASSERT_NE(sandbox.injectFault("lost", {}, "/app/order/bidding", 0), 0);
    const QVariantMap bid = popUpAndGrab();
    ASSERT_TRUE(kit::test::waitFor([&] { return outcomeState() != 0; }));
    // Confirming, unless the push of its result came first.
    EXPECT_TRUE(outcomeState() == ZQRobOrderWaitingViewController::kConfirming
                || outcomeState() == ZQRobOrderWaitingViewController::kSuccess)
        << outcomeState();
    EXPECT_FALSE(popUpShows()) << "the merchant sees the outcome page";
    EXPECT_TRUE(alerts().isEmpty()) << "never \"抢单失败\"";

    // The grab-result push confirms it.
    ASSERT_TRUE(kit::test::waitFor([&] { return outcomeState() == ZQRobOrderWaitingViewController::kSuccess; }));
    EXPECT_EQ(outcome()->title(), "抢单成功");
    EXPECT_EQ(nav->pages().size(), 2) << "one outcome page";
    EXPECT_EQ(before - balanceCents(), feeCents(bid)) << "charged once, over " << grabRequests() << " grab requests";
}

TEST_F(GrabUnanswered, ATimedOutGrabIsSettledByThePushThatOvertookItsAnswer)
{
    auto page = showPage();
    ASSERT_NE(sandbox.injectFault("slow", "3000", "/app/order/bidding"), 0);
    popUpAndGrab();
    // The sandbox has the grab and pushes its result at once, but its answer is late: the call
    // times out after the push came.
    ASSERT_TRUE(kit::test::waitFor([&] { return manager->messageHistory()->getMessageHistory(101)->size() == 1; }));
    EXPECT_EQ(outcomeState(), 0) << "the push alone opens no page";
    time.advance(31);
    ASSERT_TRUE(kit::test::waitFor([&] { return outcomeState() != 0; }));
    EXPECT_EQ(outcomeState(), ZQRobOrderWaitingViewController::kSuccess);
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(GrabUnanswered, AGrabThatTookNothingIsNotKnownYetOrAFailure)
{
    // Read but never served, every time: no push comes; after the wait, "not known yet".
    auto page = showPage();
    const qint64 before = balanceCents();
    ASSERT_NE(sandbox.injectFault("drop", {}, "/app/order/bidding", 0), 0);
    popUpAndGrab();
    ASSERT_TRUE(kit::test::waitFor([&] { return outcomeState() != 0; }));
    EXPECT_EQ(outcomeState(), ZQRobOrderWaitingViewController::kConfirming);
    time.advance(ZQRobOrderWaitingViewController::kConfirmSeconds);
    EXPECT_EQ(outcomeState(), ZQRobOrderWaitingViewController::kUnconfirmed);
    EXPECT_TRUE(outcome()->unconfirmedView()->checkButton()->isVisible()) << "my orders are offered";
    EXPECT_EQ(balanceCents(), before);
    ASSERT_TRUE(sandbox.clearFaults());

    // Refused before it was sent (nobody listens there): a failure, and nothing charged.
    page = showPage();
    auto closed = std::make_shared<ServerSettings>(*ServerSettings::shared());
    closed->businessBase = QStringLiteral("http://127.0.0.1:9");
    kit::test::ScopedService<ServerSettings> nowhere{closed};
    popUpAndGrab();
    ASSERT_TRUE(kit::test::waitFor([&] { return !alerts().isEmpty(); }));
    EXPECT_EQ(alerts(), QStringList{"抢单失败/抢单失败，请稍后再试!"});
    EXPECT_EQ(nav->topPage(), page.get());
    EXPECT_TRUE(popUpShows()) << "the card stays to be tried again";
    EXPECT_EQ(balanceCents(), before);
}

} // namespace
