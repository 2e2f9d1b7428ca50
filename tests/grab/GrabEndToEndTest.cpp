#include "grab/SandboxFixture.h"

#include "grab/outcome/ZQRobOrderWaitingViewController.h"
#include "grab/popup/ZQRobOrderWindow.h"
#include "grab/rob/ZQBiddingRobOrderWrapper.h"
#include "grab/rob/ZQRobOrderDataSource.h"

#include "ui/pages/PushRouting.h"

#include "foundation/messages/ZQBiddingMessageHistory.h"

#include "kit/push/PushCenter.h"
#include "kit/push/PushReceiver.h"
#include "support/ManualLifecycle.h"

// From the server's push to the outcome page: the sandbox pushes three bids over the real
// channel (TLS, device token and sign-in) to this process's PushCenter, which hands them, as
// the app's delegate and root page do, to the shell's push routing (the installed router).
using namespace grabtest;

namespace {

class ShellReceiver : public kit::PushReceiver {
public:
    void didReceiveRemoteNotification(const QVariantMap &payload, kit::ApplicationState state) override
    {
        ++received;
        PushRouting::shared()->didReceivePush(payload, qint64(state));
    }
    int received = 0;
};

using GrabEndToEnd = SandboxGrabTest;

TEST_F(GrabEndToEnd, ThreeBidsArePoppedSpokenCountedAndTheFirstIsGrabbed)
{
    kit::test::ManualLifecycle life; // the app is in front
    kit::PushCenter push;
    ShellReceiver shell;
    push.setReceiver(&shell);
    const QByteArray token = push.deviceToken();
    const QJsonObject session = sandbox.controlPost("/sessions", {{"userId", kit::test::SandboxProcess::demoUserId()},
                                                                  {"deviceToken", QString::fromLatin1(token.toHex())}})
                                    .body;
    manager->userHistory()->updateUserInfo(session.value("ppu").toString(), QStringLiteral("ppu"));
    manager->userHistory()->updateUserInfo(session.value("token").toString(), QStringLiteral("userAccess_token"));
    updateDemo({{"balanceCents", 100000}, {"kstExpired", false}});
    ASSERT_FALSE(push.startChannel(QUrl(ServerSettings::shared()->pushGateway), kit::test::SandboxProcess::demoUserId(),
                                   session.value("ppu").toString()));
    ASSERT_TRUE(kit::test::waitFor([&] { return push.channel().state() == kit::PushChannel::State::Open; }))
        << qPrintable(push.channel().lastError().localizedDescription);

    auto page = showPage();
    QStringList bids, voices;
    for (int kind : {1, 5, 7}) {
        const auto r = sandbox.controlPost("/push/notification", {{"type", 100}, {"displayType", kind},
                                                                  {"userId", kit::test::SandboxProcess::demoUserId()}});
        ASSERT_EQ(r.body.value("delivered").toInt(), 1);
        bids << r.body.value("bidId").toString();
        voices << r.body.value("payload").toObject().value("extMap").toObject().value("detail").toObject().value("voice").toString();
    }
    ASSERT_TRUE(kit::test::waitFor([&] { return shell.received == 3; }));

    // The first bid's card, spoken; the other two wait.
    ASSERT_TRUE(popUpShows());
    ASSERT_EQ(card()->objectName(), "ZQBiddingDecorateRobOrderView");
    EXPECT_EQ(card()->bidID(), bids.at(0));
    EXPECT_EQ(ZQMessageQueue::sharedInstance().size(), 2);
    EXPECT_EQ(speech->spoken, QStringList{voices.at(0)});
    EXPECT_TRUE(kit::test::waitFor([&] { return receipts().size() == 3; })) << "every notification is acknowledged";

    // It counts down, with the next button offered while bids wait.
    time.advance(3);
    EXPECT_EQ(part(card(), "timerLabel")->text(), "13S后自动关闭!");
    EXPECT_TRUE(part<kit::Button>(card(), "showNextButton")->isVisible());

    // Grab it: the pop-up closes, the success page opens, the merchant is charged.
    click(part<kit::Button>(card(), "robOrderButton"));
    const auto wrapper = card()->robBidWrapper();
    ASSERT_TRUE(kit::test::waitFor([&] { return !wrapper->dataSource()->request()->isExecuting(); }));
    kit::test::drainEvents();
    EXPECT_FALSE(popUpShows());
    EXPECT_EQ(ZQMessageQueue::sharedInstance().size(), 0) << "a close drops the bids that waited";
    auto *outcome = qobject_cast<ZQRobOrderWaitingViewController *>(nav->topPage());
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->state(), ZQRobOrderWaitingViewController::kSuccess);
    EXPECT_EQ(outcome->title(), "抢单成功");

    // The grab result the server pushes next is stored and leaves the page on success.
    ASSERT_TRUE(kit::test::waitFor([&] { return shell.received == 4; }));
    const QVariantList results = *manager->messageHistory()->getMessageHistory(101);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().toMap().value("success"), 1);
    EXPECT_EQ(outcome->state(), ZQRobOrderWaitingViewController::kSuccess);
    push.stopChannel();
}

} // namespace
