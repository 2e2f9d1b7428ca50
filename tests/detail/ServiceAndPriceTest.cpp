/*
 * Tests the order page's service-type row (state text, customer, phone, optional time left) and
 * bid-price row (price, struck original price, return entry), driving them through Component and
 * the fixture's dialogs, opener, reports and requests. Actions stands in as a cell's action
 * delegate and records each ActionFromView call as the sender's object name, its tag and its
 * model. The phone tests follow the chain click, confirmation prompt, opener, delegate action,
 * report, server request, and check that each later link runs only when the earlier one did.
 */
#include "detail/ComponentFixture.h"

#include "detail/components/service/ZQBiddingBidPriceCell.h"
#include "detail/components/service/ZQBiddingServiceTypeCell.h"

#include "kit/core/Values.h"
#include "kit/ui/dialogs/Hud.h"

// The order page's service-type and price rows.
using namespace detailtest;

namespace {

// Collects the delegate calls in order, so a test can count them and check the last one.
class Actions : public ZQCellToControllerActionProtocal {
public:
    void ActionFromView(QWidget *view, qint32 tag, const std::any &parameter) override
    {
        // The pointer form of std::any_cast yields null when the parameter holds another type, so
        // a parameter without a model is recorded as nullptr instead of throwing.
        const auto *model = std::any_cast<std::shared_ptr<ZQBaseModel>>(&parameter);
        // A null view is recorded as an empty name.
        received.append({view ? view->objectName() : QString(), tag, model ? *model : nullptr});
    }
    struct Action {
        QString view;
        qint32 tag;
        std::shared_ptr<ZQBaseModel> model;
    };
    QList<Action> received;
};

using ServiceAndPrice = DetailTest;

TEST_F(ServiceAndPrice, TheServiceRowShowsTheStateAndHidesAnEmptyTimeLeft)
{
    // States are matched by integer value, so the string "2" shows like 2; 31 and 32 are the two
    // finished texts; 3 and a missing state show nothing.
    const std::pair<QVariant, const char *> states[] = {{1, "待服务"}, {"2", "服务中"}, {31, "已结束：已服务"},
                                                        {32, "已结束：未服务"}, {3, ""}, {QVariant(), ""}};
    Component c(QStringLiteral("ZQBiddingServiceType"));
    auto *cell = static_cast<ZQBiddingServiceTypeCell *>(c.cell.get());
    for (const auto &[state, text] : states) {
        // Customer and phone are set on every pass; the checks after the loop read the last show.
        c.show({{"name", state}, {"customerName", "王先生"}, {"clientPhone", "13800001111"}});
        EXPECT_EQ(cell->stateLabel()->text(), QString::fromUtf8(text)) << kit::describe(state).toStdString();
    }
    EXPECT_EQ(cell->customerNameLabel()->text(), "王先生");
    EXPECT_EQ(cell->clientPhoneLabel()->text(), "13800001111");

    // An empty time left hides both time labels and moves the customer name up to
    // kCustomerTopWithoutTime.
    c.show({{"leftTime", ""}});
    EXPECT_TRUE(cell->leftTimeLabel()->isHidden());
    EXPECT_TRUE(cell->leftTimeFrontLabel()->isHidden());
    EXPECT_EQ(cell->cellCustomerNameTopConstraints()->constant(), ZQBiddingServiceTypeCell::kCustomerTopWithoutTime);
    const double withoutTime = c.height();
    c.show({{"leftTime", "3小时20分"}});
    EXPECT_FALSE(cell->leftTimeLabel()->isHidden());
    EXPECT_EQ(cell->leftTimeLabel()->text(), "3小时20分");
    EXPECT_EQ(cell->cellCustomerNameTopConstraints()->constant(), ZQBiddingServiceTypeCell::kCustomerTopWithTime);
    // Showing the time left adds exactly 30 points to the row.
    EXPECT_EQ(c.height(), withoutTime + 30);
    // The customer name sits below the time label, not over it.
    EXPECT_GE(cell->customerNameLabel()->frame().top(), cell->leftTimeLabel()->frame().bottom());
}

// The prompt stands for the phone's own offer to call: only 呼叫 dials, and only a call made is
// told to the page, counted and reported.
TEST_F(ServiceAndPrice, OnlyACallTheMerchantMakesIsDialledLoggedAndReported)
{
    show(kit::make<ZQBaseViewController>()); // a key window for notices
    Actions actions;
    // Spaces and a hyphen in the number show as given; only the dialled URL changes them.
    Component c(QStringLiteral("ZQBiddingServiceType"), {{"clientPhone", "138 0000-1111"}});
    auto *cell = static_cast<ZQBiddingServiceTypeCell *>(c.cell.get());
    cell->setActionDelegate(&actions);
    c.model->setOrderID(QStringLiteral("660001"));
    click(cell->phoneButton());

    // A click opens exactly one prompt with the number as its message and 取消 at index 0, 呼叫 at
    // index 1.
    ASSERT_EQ(dialogs->open().size(), 1);
    EXPECT_EQ(dialogs->open().first()->message, "138 0000-1111") << "the number as shown";
    EXPECT_EQ(dialogs->open().first()->buttons, (QStringList{"取消", "呼叫"}));
    EXPECT_TRUE(opener->opened.isEmpty()) << "nothing while the merchant decides";
    EXPECT_TRUE(actions.received.isEmpty());
    EXPECT_TRUE(takeReports().isEmpty());
    ASSERT_TRUE(dialogs->tap(1));
    // The dialled URL drops the space and keeps the hyphen: "138 0000-1111" becomes
    // "tel:1380000-1111".
    EXPECT_EQ(opener->opened, QList<QUrl>{QUrl("tel:1380000-1111")});
    ASSERT_EQ(actions.received.size(), 1);
    EXPECT_EQ(actions.received.first().tag, ZQCellActionTagCallPhone);
    EXPECT_EQ(actions.received.first().view, "phoneButton");
    EXPECT_EQ(actions.received.first().model, c.model);
    EXPECT_EQ(takeReports(), QStringList{"ZQBidMODetailPagePhoneBtn"});
    // The server request is sent asynchronously, so the test waits for it before comparing.
    ASSERT_TRUE(kit::test::waitFor([&] { return !requests.isEmpty(); }));
    // orderId comes from the model's setOrderID; source is fixed at 1.
    EXPECT_EQ(requests, QStringList{"/app/order/callPhone?orderId=660001&source=1"});

    // Cancelled: no trace. A number that is no phone number gets no prompt, only a notice.
    click(cell->phoneButton());
    // Tapping 取消 leaves no action, report or request.
    ASSERT_TRUE(dialogs->tap(0));
    // Empty text, command text after a separator, a URL scheme, path segments and full-width
    // digits are each rejected before any prompt.
    for (const char *bad : {"", "1380000;rm -rf", "javascript:alert(1)", "13800001111/../x", "１３８００"}) {
        c.show({{"clientPhone", QString::fromUtf8(bad)}});
        click(cell->phoneButton());
    }
    // Still only the one URL opened by the earlier 呼叫.
    EXPECT_EQ(opener->opened.size(), 1);
    EXPECT_TRUE(dialogs->open().isEmpty());
    EXPECT_EQ(actions.received.size(), 1) << "no call, no action";
    EXPECT_TRUE(takeReports().isEmpty());
    const QList<kit::Hud *> notices = kit::Hud::huds(kit::Hud::keyWindowView());
    // Five rejected numbers leave one notice, since each replaces the last.
    ASSERT_EQ(notices.size(), 1) << "each notice replaces the one before";
    EXPECT_EQ(notices.first()->text(), "电话号码有误，无法拨打");
    // Pending events run first, so a late request from a rejected number would show up in the
    // count.
    kit::test::drainEvents();
    EXPECT_EQ(requests.size(), 1) << "only the call made was reported";
}

// A desktop that cannot place calls: 呼叫 tells the merchant so, with the number to dial on his
// phone, and the call that was never placed is not told to the page, counted or reported.
TEST_F(ServiceAndPrice, ACallTheDesktopCannotPlaceIsToldWithTheNumberAndNeverReported)
{
    Actions actions;
    Component c(QStringLiteral("ZQBiddingServiceType"), {{"clientPhone", "138 0000-1111"}});
    auto *cell = static_cast<ZQBiddingServiceTypeCell *>(c.cell.get());
    cell->setActionDelegate(&actions);
    c.model->setOrderID(QStringLiteral("660001"));
    // The opener refuses the URL, as on a machine with no program for tel: links.
    opener->takes = false;
    click(cell->phoneButton());
    ASSERT_TRUE(dialogs->tap(1)); // 呼叫

    // The refused call leaves exactly one new dialog, the explanation with the number to dial by
    // hand.
    ASSERT_EQ(dialogs->open().size(), 1);
    EXPECT_EQ(dialogs->open().first()->title, "无法拨打电话");
    EXPECT_EQ(dialogs->open().first()->message, "本机没有可拨打电话的程序，请用手机拨打：138 0000-1111");
    EXPECT_TRUE(actions.received.isEmpty());
    EXPECT_TRUE(takeReports().isEmpty());
    kit::test::drainEvents();
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(ServiceAndPrice, ThePriceRowStrikesADifferentOriginalPriceAndShowsTheReturnEntryByState)
{
    Component c(QStringLiteral("ZQBiddingBidPrice"));
    auto *cell = static_cast<ZQBiddingBidPriceCell *>(c.cell.get());
    // orderFee 30 as an integer and originalFee "30" as text are equal, so no original price is
    // shown.
    c.show({{"orderFee", 30}, {"originalFee", "30"}, {"orderNum", "2026030166"}});
    // The integer fee is compared with the text built from "30", so both forms render alike.
    EXPECT_EQ(cell->priceLabel()->attributedText(), ZQBiddingBidPriceCell::textForBidPrice("30"));
    EXPECT_TRUE(cell->orgPriceLabel()->attributedText().isEmpty());
    EXPECT_EQ(cell->orderNumLabel()->text(), "2026030166");
    // Differing prices show the original struck through in 15-point grey.
    c.show({{"orderFee", "30"}, {"originalFee", "50"}});
    const kit::AttributedText struck = cell->orgPriceLabel()->attributedText();
    EXPECT_EQ(struck.text(), "50");
    ASSERT_FALSE(struck.runs().isEmpty());
    EXPECT_TRUE(struck.runs().first().attributes.strikeThrough);
    EXPECT_EQ(struck.runs().first().attributes.fontSize, 15);
    EXPECT_EQ(struck.runs().first().attributes.color, QColor(128, 128, 128));

    // The return row by the state's integer value, switched back and forth on the same cell:
    // one bottom for the order number at a time, and one height per form.
    struct Row {
        QVariant refundState;
        bool shown;
    };
    // Only -1, as integer or string, hides the return row; 0, 3, 7, a missing key and a null all
    // show it, and the order switches forms back and forth.
    const Row rows[] = {{-1, false}, {0, true}, {"-1", false}, {QVariant(), true}, {3, true},
                        {QVariant::fromValue(nullptr), true}, {"-1", false}, {7, true}};
    double heightShown = 0, heightHidden = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(kit::describe(row.refundState).toStdString());
        QVariantMap fields{{"orderFee", "30"}, {"orderNum", "1"}};
        // An invalid QVariant means the key is left out of the row entirely.
        if (row.refundState.isValid()) fields.insert("refundState", row.refundState);
        c.show(fields);
        EXPECT_EQ(cell->isReturnRowShown(), row.shown);
        EXPECT_EQ(cell->cancelOrderView()->isHidden(), !row.shown);
        // Exactly one of the two order-number bottom constraints is active at a time.
        EXPECT_EQ(cell->orderNumAboveReturnRow()->isActive(), row.shown);
        EXPECT_EQ(cell->orderNumAboveBottom()->isActive(), !row.shown);
        double &height = row.shown ? heightShown : heightHidden;
        // The first height seen for each form becomes the reference every later row of that form
        // must match.
        if (height == 0) height = c.height();
        EXPECT_EQ(c.height(), height);
    }
    // The two forms differ by exactly kReturnRowHeight.
    EXPECT_EQ(heightShown, heightHidden + ZQBiddingBidPriceCell::kReturnRowHeight);
}

TEST_F(ServiceAndPrice, TheReturnEntryTellsTheReceiverOnly)
{
    // refundState 1 shows the return entry, so the button can be clicked.
    Component c(QStringLiteral("ZQBiddingBidPrice"), {{"refundState", 1}});
    auto *cell = static_cast<ZQBiddingBidPriceCell *>(c.cell.get());
    click(cell->cancelOrderButton());
    // With no delegate set, a click is neither passed on nor reported.
    EXPECT_TRUE(takeReports().isEmpty()) << "without a receiver nothing happens";

    Actions actions;
    cell->setActionDelegate(&actions);
    // Once a delegate is set, one click gives one action with the cancel-order tag, the button's
    // name and the row's model, and one report.
    click(cell->cancelOrderButton());
    ASSERT_EQ(actions.received.size(), 1);
    EXPECT_EQ(actions.received.first().tag, ZQCellActionTagCancelOrder);
    EXPECT_EQ(actions.received.first().view, "cancelOrderButton");
    EXPECT_EQ(actions.received.first().model, c.model);
    EXPECT_EQ(takeReports(), QStringList{"ZQBidCancelOrderBtn"});
}

} // namespace
