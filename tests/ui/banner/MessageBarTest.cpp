/*
 * Checks the message strip made by ZQBiddingMessageBar: the icon, right-hand button image and
 * button size for each push type, an unknown type that changes only the text, the order of report,
 * hide notification and page callback on a tap, a real press on the close button against one on
 * the strip, a page destroyed before the tap, and the label's fade on each setData. The fixture
 * pins one strip, 45 points high, across the top of a 375-point host and lays it out once. Each
 * test then drives that strip while the recording reporters and the default notification center
 * show what came out.
 */
#include "ui/UiFixture.h"

#include "ui/banner/ZQBiddingMessageBar.h"

#include "kit/ui/UiTestSupport.h"
#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"
#include "support/AnimationFactor.h"

using namespace uitest;

namespace {

class MessageBarTest : public UiTest {
protected:
    MessageBarTest()
    {
        // The 375-point width is what the label's right edge is measured against below: 375 - 5 -
        // 30 - 5.
        host.resize(375, 100);
        // The strip starts as a network banner, so each test begins from a known look.
        bar = ZQBiddingMessageBar::createMessageBarWithData(banner(ZQPushTypeNetwork, "网络异常！请检查网络设置。"), &host);
        kit::makeConstraints(bar, [&](kit::ConstraintMaker &make) {
            make.top().left().right().equalTo(&host);
            make.height().equalTo(45);
        });
        // Laid out once here so frames exist before any test reads them.
        kit::layoutIfNeeded(&host);
    }
    QString iconName() const { return bar->icon()->image().name(); }
    QString buttonName() const { return bar->cancelButton()->backgroundImage(kit::ControlState::Normal).name(); }
    QSizeF buttonSize()
    {
        // setData can change the button's size, and the frame only follows after a layout pass, so
        // the size is read after a fresh one.
        kit::layoutIfNeeded(&host);
        return bar->cancelButton()->frame().size();
    }

    kit::View host;
    ZQBiddingMessageBar *bar;
};

TEST_F(MessageBarTest, EachKindHasItsIconButtonAndSize)
{
    struct Case {
        qint64 pushType;
        const char *icon;
        const char *button;
        QSizeF size;
    };
    // Only NewBid gets the 8 × 15 next arrow and only System gets the speaker icon; every other
    // kind gets the error icon and a 30 × 30 close button.
    for (const Case &c : {Case{ZQPushTypeNetwork, "messageBar_icon_error", "messageBar_icon_close", {30, 30}},
                          Case{ZQPushTypeNewBid, "messageBar_icon_error", "messageBar_icon_next", {8, 15}},
                          Case{ZQPushTypeCountDown, "messageBar_icon_error", "messageBar_icon_close", {30, 30}},
                          Case{ZQPushTypeSystem, "messageBar_icon_speeker", "messageBar_icon_close", {30, 30}},
                          Case{ZQPushTypeDetain, "messageBar_icon_error", "messageBar_icon_close", {30, 30}}}) {
        // Tags each failure with the push type of the case under test.
        SCOPED_TRACE(c.pushType);
        bar->setData(banner(c.pushType, "text"));
        EXPECT_EQ(iconName(), c.icon);
        EXPECT_EQ(buttonName(), c.button);
        EXPECT_EQ(buttonSize(), c.size);
    }
    // After the loop the strip holds the last case, Detain, and its close button.
    EXPECT_EQ(bar->label()->text(), "text");
    // Expected left edge: 11 + 19 + 11 = 41.
    EXPECT_EQ(bar->label()->frame().left(), 11 + 19 + 11);
    // Expected right edge: 375 - 5 - 30 - 5 = 335.
    EXPECT_EQ(bar->label()->frame().right(), 375 - 5 - 30 - 5);
}

TEST_F(MessageBarTest, AnUnknownKindChangesOnlyTheText)
{
    bar->setData(banner(ZQPushTypeNewBid, "新订单"));
    // 999 carries no banner bit, so its content type is 0.
    const auto unknown = banner(999, "其他消息"); // no banner bit
    // If 999 ever maps to a kind, the rest of this test means nothing, so it stops here.
    ASSERT_EQ(unknown->contentType(), 0);
    // The icon, button and size stay as the NewBid banner set them; only the label changes.
    bar->setData(unknown);
    EXPECT_EQ(bar->label()->text(), "其他消息");
    EXPECT_EQ(iconName(), "messageBar_icon_error");
    EXPECT_EQ(buttonName(), "messageBar_icon_next");
    EXPECT_EQ(buttonSize(), QSizeF(8, 15));

    bar->setData(banner(ZQPushTypeSystem, "系统通知")); // back to a close button and the speaker
    EXPECT_EQ(iconName(), "messageBar_icon_speeker");
    EXPECT_EQ(buttonSize(), QSizeF(30, 30));
}

TEST_F(MessageBarTest, ATapReportsThenHidesThenCallsThePage)
{
    QStringList order;
    // The observer records the hidden model's content type together with the number of report
    // lines at that moment. That is how the test proves the report came before the hide.
    auto hides = kit::NotificationCenter::defaultCenter().observe("MessageBarHide", [&](const kit::Notification &n) {
        order << QString("hide %1 after %2 reports").arg(n.objectAs<ZQMessageBarModel>()->contentType()).arg(reporters->lines.size());
    });
    QObject page;
    bar->setTarget(&page, [&](const std::shared_ptr<ZQMessageBarModel> &m) { order << "action " + m->content(); });
    bar->setData(banner(ZQPushTypeDetain, "抢单成功"));
    bar->tapped();
    EXPECT_EQ(reporters->lines, QStringList{"event ZQBidMessageBar ZQBidMessageBar"});
    // Detain's content type is 4; the page callback runs last, with the tapped model's text.
    EXPECT_EQ(order, (QStringList{"hide 4 after 1 reports", "action 抢单成功"}));

    order.clear();
    // The report count stays at 1 and no action follows: the close path only posts the hide.
    bar->cancelButtonClick();
    EXPECT_EQ(order, QStringList{"hide 4 after 1 reports"}) << "the close button only hides";
}

// Pressed as the merchant does (not called): the strip's tap must leave the close button's
// press to the button.
TEST_F(MessageBarTest, PressingTheCloseButtonOnlyHidesPressingTheStripOpens)
{
    // The host must be on screen for simulated presses to be delivered.
    host.show();
    int hides = 0;
    auto observer =
        kit::NotificationCenter::defaultCenter().observe("MessageBarHide", [&](const kit::Notification &) { ++hides; });
    QObject page;
    int actions = 0;
    bar->setTarget(&page, [&](const auto &) { ++actions; });
    // A press on the button itself must not also count as a press on the strip around it.
    kit::test::tapCenter(bar->cancelButton());
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(actions, 0) << "the close button does not open the message's page";
    EXPECT_TRUE(reporters->lines.isEmpty());

    // The point (200, 22) is inside the 45-point-high strip, well left of the button at its right
    // end.
    kit::test::tap(bar, {200, 22});
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(actions, 1);
}

TEST_F(MessageBarTest, ATargetThatIsGoneGetsNothing)
{
    int actions = 0;
    {
        // The page dies at the end of this block, before the tap.
        QObject page;
        bar->setTarget(&page, [&](const auto &) { ++actions; });
    }
    // The callback must not run once the page it was bound to is gone.
    bar->tapped();
    EXPECT_EQ(actions, 0);
}

TEST_F(MessageBarTest, TheTextFadesInOnEverySetData)
{
    // Animations run at factor 1.0 here, so the fade can be watched step by step on the manual
    // clock.
    kit::test::AnimationFactor animated(1.0);
    const auto model = banner(ZQPushTypeSystem, "系统通知");
    // The fade restarts even when the same model is set again.
    for (int round = 0; round < 2; ++round) { // the same model twice fades twice
        bar->setData(model);
        EXPECT_EQ(kit::ui::alpha(bar->label()), 0.0);
        // Halfway through the 0.3 s fade the label is partly visible; at the end it is fully
        // opaque.
        time.advance(0.15);
        EXPECT_GT(kit::ui::alpha(bar->label()), 0.0);
        EXPECT_LT(kit::ui::alpha(bar->label()), 1.0);
        time.advance(0.15);
        EXPECT_EQ(kit::ui::alpha(bar->label()), 1.0);
    }
}

} // namespace
