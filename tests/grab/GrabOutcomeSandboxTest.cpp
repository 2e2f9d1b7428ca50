/*
 * Tests what a grab from the pop-up card leads to, against the sandbox server. The fixture builds
 * card models from bid maps, taps the card's grab button and waits until the grab's request stops
 * running and its events are handled. The table test runs one row per server answer, resetting the
 * merchant's balance and expiry between rows, and checks the alert, the outcome page's state, the
 * pop-up and the event codes. Two more tests cover a grab that outlives its card and pop-up, and a
 * double click that sends a single grab.
 */
#include "grab/SandboxFixture.h"

#include "grab/outcome/ZQRobOrderWaitingViewController.h"
#include "grab/popup/ZQRobOrderWindow.h"
#include "grab/rob/ZQBiddingRobOrderWrapper.h"
#include "grab/rob/ZQRobOrderDataSource.h"

#include "kit/core/Values.h"

// Grabs from the pop-up card against the sandbox, one row per answer the server can give.
using namespace grabtest;

namespace {

class GrabOutcome : public SandboxGrabTest {
protected:
    // Picks the model class from the map's "displayType", so each card kind gets its own model,
    // and takes the speech text from "voice".
    std::shared_ptr<ZQBiddingRoborderModel> modelOf(const QVariantMap &info)
    {
        auto model = kit::ClassRegistry<ZQBiddingRoborderModel>::shared().create(
            RobOrderCards::modelClassName(kit::integerValue(info.value("displayType"))));
        model->fillModelWithDic(info);
        model->setSpeechStr(info.value("voice").toString());
        model->setERobOrderType(kit::integerValue(info.value("displayType")));
        return model;
    }
    // Looks at the card, taps its grab button and waits for the answer to be handled.
    std::shared_ptr<ZQBiddingRobOrderWrapper> grabFromCard()
    {
        look();
        ZQBiddingRobOrderView *c = card();
        // The "ZQBidCommonRobOrderView" card names its grab button "robButton", and every other
        // card names it "robOrderButton".
        click(c->findChild<kit::Button *>(c->objectName() == "ZQBidCommonRobOrderView" ? "robButton" : "robOrderButton"));
        std::shared_ptr<ZQBiddingRobOrderWrapper> wrapper = c->robBidWrapper();
        EXPECT_TRUE(wrapper);
        if (!wrapper) return nullptr;
        // Exactly one overlay is expected on the alert window during the grab, so the merchant
        // cannot tap the card again.
        const QList<kit::Hud *> huds = kit::Hud::huds(mediator()->alertWindow());
        EXPECT_EQ(huds.size(), 1) << "the overlay covers the pop-up";
        if (!huds.isEmpty()) {
            EXPECT_EQ(huds.first()->text(), "正在抢单...");
        }
        // The request ending is not enough: drainEvents lets the queued handling of its answer run
        // before the caller checks the outcome.
        EXPECT_TRUE(kit::test::waitFor([&] { return !wrapper->dataSource()->request()->isExecuting(); }));
        kit::test::drainEvents();
        return wrapper;
    }
    QString popUpState()
    {
        // The pop-up is "same card" when it still shows firstBid, and "next card" when it moved on
        // to another bid.
        if (!popUpShows()) return QStringLiteral("closed");
        return card()->bidID() == firstBid ? QStringLiteral("same card") : QStringLiteral("next card");
    }
    // Set for each row just before its first bid is posted, so popUpState and the outcome page's
    // bid ID are compared against it.
    QString firstBid;
};

TEST_F(GrabOutcome, EveryAnswerFromThePopUpCard)
{
    const QString retry = QStringLiteral("抢单失败，请稍后再试!");
    // prepare changes the bid or the sandbox before posting. bidWaiting queues a second bid behind
    // the first. A null alert means no dialog is expected. pageState 0 means no outcome page.
    struct Row {
        const char *name;
        std::function<void(QVariantMap &bid)> prepare;
        bool bidWaiting;
        QString alert;
        qint64 pageState;
        QString popUp;
    };
    const Row rows[] = {
        {"unknown bid (0)", [](QVariantMap &bid) { bid["bidId"] = "999999"; }, true, retry, 0, "closed"},
        {"sold out with a bid waiting (1)", [&](QVariantMap &bid) {
             sandbox.controlPost("/bids/take", {{"bidId", bid.value("bidId").toString()}});
         }, true, {}, 6, "next card"},
        {"sold out with nothing waiting (1)", [&](QVariantMap &bid) {
             sandbox.controlPost("/bids/take", {{"bidId", bid.value("bidId").toString()}});
         }, false, {}, 6, "closed"},
        {"balance too low (2)", [&](QVariantMap &) { updateDemo({{"balanceCents", 0}}); }, true,
         QStringLiteral("您的余额不足，请充值后再抢单!"), 0, "same card"},
        {"grabbed (3)", [](QVariantMap &) {}, true, {}, 3, "closed"},
        {"grabbed before (4)", [&](QVariantMap &bid) {
             sandbox.controlPost("/bids/take", {{"bidId", bid.value("bidId").toString()}, {"userId", kit::test::SandboxProcess::demoUserId()}});
         }, true, QStringLiteral("您已抢过此单!"), 0, "same card"},
        {"membership expired (5)", [&](QVariantMap &) { updateDemo({{"kstExpired", true}}); }, false, {}, 1, "closed"},
        {"request failed", [&](QVariantMap &) { ASSERT_NE(sandbox.injectFault("http", "500", "/app/order/bidding"), 0); },
         true, retry, 0, "same card"},
    };
    int kind = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Rows change the balance and the expiry flag, so both are reset before every row.
        updateDemo({{"balanceCents", 100000}, {"kstExpired", false}});
        auto page = showPage();
        // Cycles the card kinds over the rows. The eight rows get kinds 1 to 7 and then 1 again,
        // because 7 % 7 + 1 is 1.
        QVariantMap first = newBid(kind++ % 7 + 1);
        row.prepare(first);
        firstBid = first.value("bidId").toString();
        post(modelOf(first));
        // The waiting bid is always of kind 7, the common card.
        if (row.bidWaiting) post(modelOf(newBid(7)));
        dialogs->shown.clear();
        // Clears the dialogs and events left over from posting, so the checks below see only what
        // the grab produced.
        takeEvents();

        grabFromCard();
        QStringList alerts;
        for (const auto &d : dialogs->shown) alerts << d.title + "/" + d.message;
        // The retry text is a non-null literal, while rows written with {} are null QStrings and
        // expect no dialog at all.
        EXPECT_EQ(alerts, row.alert.isNull() ? QStringList() : QStringList{"抢单失败/" + row.alert});
        auto *outcome = qobject_cast<ZQRobOrderWaitingViewController *>(nav->topPage());
        // Reads 0 when the top page is not an outcome page, which matches the rows that expect
        // none.
        EXPECT_EQ(outcome ? outcome->state() : 0, row.pageState);
        if (outcome) {
            EXPECT_EQ(outcome->bidId(), firstBid);
        }
        EXPECT_EQ(popUpState(), row.popUp);
        EXPECT_TRUE(kit::Hud::huds(mediator()->alertWindow()).isEmpty()) << "the overlay is gone";
        const QStringList codes = takeEventCodes();
        // The first event of each grab is expected to be "308".
        EXPECT_EQ(codes.first(), "308");
        // "311" is expected only in the sold-out rows, whose pageState is 6.
        EXPECT_EQ(codes.contains("311"), row.pageState == 6) << "a sold-out grab moves on as the next button does";
        EXPECT_EQ(codes.contains("312"), row.popUp == "closed");

        // Shuts the pop-up window so the next row starts without one, and clears faults so a row's
        // injected fault does not reach the next row.
        if (mediator()) mediator()->shutDownWindow();
        ASSERT_TRUE(sandbox.clearFaults());
    }
}

TEST_F(GrabOutcome, AGrabInFlightOutlivesItsCardAndThePopUp)
{
    auto page = showPage();
    updateDemo({{"balanceCents", 100000}, {"kstExpired", false}});
    const QVariantMap bid = newBid(3);
    post(modelOf(bid));
    ASSERT_NE(sandbox.injectFault("slow", "300", "/app/order/bidding"), 0);
    ZQBiddingRobOrderView *c = card();
    look();
    click(c->findChild<kit::Button *>("robOrderButton"));
    // A weak pointer so the test itself does not keep the grab alive, which lets the later
    // expired() checks show what the code under test holds.
    std::weak_ptr<ZQBiddingRobOrderWrapper> wrapper = c->robBidWrapper();
    const QPointer<kit::Hud> overlay = kit::Hud::huds(mediator()->alertWindow()).value(0);
    ASSERT_TRUE(overlay);

    // The countdown runs out while the grab is under way: the pop-up closes and lets go of the
    // card. The grab still ends: its overlay goes and the outcome page comes.
    speech->finish();
    time.advance(16);
    ASSERT_FALSE(popUpShows());
    // Runs the pending deferred deletions so the old card is really gone before the new bid is
    // shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    post(this->bid("next"));                 // a new show replaces the old card
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(card()->bidID(), "next");
    ASSERT_FALSE(wrapper.expired()) << "the grab keeps itself";
    // The QPointer turns null once the overlay is deleted.
    EXPECT_TRUE(kit::test::waitFor([&] { return !overlay; }));
    kit::test::drainEvents();
    auto *outcome = qobject_cast<ZQRobOrderWaitingViewController *>(nav->topPage());
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->state(), ZQRobOrderWaitingViewController::kSuccess);
    EXPECT_EQ(card()->bidID(), "next") << "the old card's outcome leaves the new pop-up alone";
    EXPECT_TRUE(popUpShows());
    EXPECT_TRUE(kit::test::waitFor([&] { return wrapper.expired(); })) << "and is let go of once answered";
}

// A double click on "抢单": the second click comes while the first grab is under way and
// does nothing, so the success page is not covered by "您已抢过此单!".
TEST_F(GrabOutcome, ADoubleClickGrabsOnceAndShowsTheSuccess)
{
    auto page = showPage();
    updateDemo({{"balanceCents", 100000}, {"kstExpired", false}});
    post(modelOf(newBid(2)));
    // Clears the recorded requests so the count at the end covers only this test's grabs.
    ASSERT_TRUE(sandbox.clearRequests());
    dialogs->shown.clear();
    takeEvents();
    kit::Button *rob = card()->findChild<kit::Button *>("robOrderButton");
    look();
    click(rob);
    const auto first = card()->robBidWrapper();
    // No events are processed between the two clicks, so the first grab's request is still
    // running.
    click(rob); // before the first answer can come in: nothing runs between the two
    const auto last = card()->robBidWrapper();
    ASSERT_TRUE(first && last);
    const QStringList codes = takeEventCodes();
    EXPECT_EQ(codes.count("308"), 1);
    EXPECT_EQ(kit::Hud::huds(mediator()->alertWindow()).size(), 1);

    // Waits for both wrappers, whether or not they are the same object, so a second request could
    // not be missed.
    ASSERT_TRUE(kit::test::waitFor([&] {
        return !first->dataSource()->request()->isExecuting() && !last->dataSource()->request()->isExecuting();
    }));
    kit::test::drainEvents();
    auto *outcome = qobject_cast<ZQRobOrderWaitingViewController *>(nav->topPage());
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->state(), ZQRobOrderWaitingViewController::kSuccess);
    // Prints the first dialog's message when one is shown unexpectedly.
    EXPECT_TRUE(dialogs->shown.isEmpty()) << qPrintable(dialogs->shown.value(0).message);
    int grabs = 0;
    for (const QJsonValue &r : sandbox.requests())
        if (r.toObject().value("path").toString() == QLatin1String("/app/order/bidding")) ++grabs;
    EXPECT_EQ(grabs, 1);
}

} // namespace
