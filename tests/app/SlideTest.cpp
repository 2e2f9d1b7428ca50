#include "AppFixture.h"
#include "detail/DetailRegistration.h"
#include "detail/framework/ZQDetailBaseViewController.h"
#include "detail/pages/ZQBiddingDetailViewControllerFactory.h"
#include "foundation/storage/ZQContext.h"

#include "app/SlideGeometry.h"
#include "app/ZQBiddingMainViewController.h"

#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/dialogs/DialogView.h"
#include "kit/ui/gestures/TapGesture.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/UiTestSupport.h"
#include "kit/ui/windows/StatusBar.h"
#include "support/AnimationFactor.h"
#include "support/WindowInput.h"

using namespace apptest;

// --- the arithmetic ---

TEST(SlideGeometry, RestingPlacesOfAPhoneWideScreen)
{
    const SlideGeometry g(375);
    EXPECT_DOUBLE_EQ(g.viewShrinkOffset(), 37.5);
    EXPECT_DOUBLE_EQ(g.leftViewOffset(), 290.625);
    EXPECT_DOUBLE_EQ(g.openTranslation(), 281.25);
    EXPECT_DOUBLE_EQ(g.originX(1, 0), 0);
    EXPECT_DOUBLE_EQ(g.originX(0.9, g.openTranslation()), 300) << "open, the main view's left edge is past the offset";
    // A drag ends open only beyond half the width.
    EXPECT_FALSE(g.endsOpen(187.5));
    EXPECT_TRUE(g.endsOpen(187.6));
}

TEST(SlideGeometry, AWideWindowKeepsThePhoneWideMenu)
{
    const SlideGeometry g(375, 1280);
    EXPECT_DOUBLE_EQ(g.leftViewOffset(), 290.625);
    EXPECT_DOUBLE_EQ(g.originX(0.9, g.openTranslation()), 300) << "open, the main view's left edge rests where it does on a phone";
    EXPECT_DOUBLE_EQ(g.originX(1, 0), 0);
    EXPECT_FALSE(g.endsOpen(187.5)) << "half the menu's width, not the window's";
    EXPECT_TRUE(g.endsOpen(187.6));
    EXPECT_DOUBLE_EQ(SlideGeometry(375, 320).windowWidth(), 375) << "never narrower than the menu";
}

namespace {

struct DragCase {
    const char *name;
    double t, start, x;
    bool apply;
    double mainScale, translation, leftScale, leftAlpha;
};

void PrintTo(const DragCase &c, std::ostream *os) { *os << c.name; }

class SlideDrag : public ::testing::TestWithParam<DragCase> {};

} // namespace

TEST_P(SlideDrag, Step)
{
    const DragCase c = GetParam();
    const SlideGeometry::Step step = SlideGeometry(375).drag(c.t, c.start, c.x);
    ASSERT_EQ(step.apply, c.apply);
    if (!c.apply) return;
    EXPECT_NEAR(step.mainScale, c.mainScale, 1e-9);
    EXPECT_NEAR(step.translation, c.translation, 1e-9);
    EXPECT_NEAR(step.leftScale, c.leftScale, 1e-9);
    EXPECT_NEAR(step.leftAlpha, c.leftAlpha, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlideDrag,
    ::testing::Values(
        // Closed, the first move right: nothing scaled yet, the finger's travel as translation.
        DragCase{"FromClosed", 40, 0, 0, true, 1, 40, 0.9, 0.2},
        // Half-way to the offset: the scales and the opacity halfway between their ends.
        DragCase{"HalfWay", 150, 0, 290.625 / 2, true, 0.95, 150, 0.95, 0.6},
        // At or past the open position dragging right: held where it rests open.
        DragCase{"PastOpenDraggingRight", 60, 281.25, 300, true, 0.9, 281.25, 1, 1},
        DragCase{"AtTheOffsetDraggingRight", 0, 281.25, 290.625 - 0.001, true, 0.9, 281.25, 1, 1},
        // Dragging left from open: follows the finger again.
        DragCase{"OpenDraggingLeft", -100, 281.25, 300, true, 1 - 300 / 290.625 * 0.1, 181.25,
                 0.9 + 300 / 290.625 * 0.1, 0.2 + 300 / 290.625 * 0.8},
        // Dragged further left than closed: never a negative translation.
        DragCase{"PastClosedDraggingLeft", -50, 20, 10, true, 1 - 10 / 290.625 * 0.1, 0, 0.9 + 10 / 290.625 * 0.1,
                 0.2 + 10 / 290.625 * 0.8},
        // The main view's left edge lies left of the screen: the move changes nothing.
        DragCase{"LeftOfTheScreen", 10, 0, -1, false, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<DragCase> &info) { return info.param.name; });

// --- the container on screen ---

namespace {

class Slide : public AppTest {
protected:
    void SetUp() override
    {
        recordBuild();
        signInMerchant(QStringLiteral("10001"));
        launch();
        root = delegate->root();
        slide = root->slideViewController();
        ASSERT_TRUE(slide);
        kit::test::drainEvents(); // on screen before the merchant looks at it
        look();
    }
    double mainX() const { return kit::ui::frame(slide->mainView()).x(); }
    // A horizontal drag on the main view by `dx`, in ten moves.
    void drag(double dx) { kit::test::drag(slide->mainView(), QPointF(60, 300), QPointF(dx, 0), 10); }
    QStringList slideNotifications() const { return log.names.filter(QStringLiteral("slideView")); }
    kit::BarItem *leftBarItem() const { return root->mainViewController()->navigationItem()->leftItem(); }

    struct Log {
        Log()
            : observation(kit::NotificationCenter::defaultCenter().observe(
                  QString(), [this](const kit::Notification &n) { names << n.name; }))
        {
        }
        QStringList names;
        kit::Observation observation;
    } log;
    std::shared_ptr<ZQBiddingRootViewController> root;
    std::shared_ptr<ZQBiddingSlideViewController> slide;
};

} // namespace

TEST_F(AppTest, TheSlideCoverEndsWithItsPageOpenOrClosed)
{
    // The dimming cover hangs in the main view only while the menu is open.
    enum class Last { NeverOpened, Closed, Open };
    for (const Last last : {Last::NeverOpened, Last::Closed, Last::Open}) {
        SCOPED_TRACE(int(last));
        auto slide = kit::make<ZQBiddingSlideViewController>();
        slide->view();
        const QPointer<kit::View> cover = slide->coverView();
        ASSERT_TRUE(cover);
        if (last != Last::NeverOpened) {
            slide->showLeftView();
            time.advance(1);
            ASSERT_EQ(cover->parentWidget(), slide->mainView());
        }
        if (last == Last::Closed) {
            slide->showMainView();
            time.advance(1);
            ASSERT_EQ(cover->parentWidget(), nullptr);
        }
        slide.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(cover);
    }
}

TEST_F(Slide, OpensAndClosesWithTheirNotificationsAndPageViews)
{
    EXPECT_EQ(slide->slideState(), ZQBiddingSlideViewController::SlideState::Closed);
    EXPECT_FALSE(slide->tapGesture()->isEnabled());
    EXPECT_NEAR(kit::ui::alpha(slide->leftView()), 0.2, 1e-6);
    EXPECT_FALSE(slide->leftView()->isVisible()) << "covered by the main page, so nothing above repaints it";

    reporters->lines.clear();
    kit::test::tapCenter(root->mainViewController()->badgeButton());
    EXPECT_EQ(slide->slideState(), ZQBiddingSlideViewController::SlideState::Open);
    EXPECT_EQ(slideNotifications(), QStringList{"slideViewShowLeftView"});
    EXPECT_EQ(reporters->lines.filter("ZQUserCenterViewController"), QStringList{"begin ZQUserCenterViewController"});
    EXPECT_NEAR(mainX(), 300, 1);
    EXPECT_NEAR(kit::ui::alpha(slide->leftView()), 1, 1e-6);
    EXPECT_TRUE(slide->leftView()->isVisible());
    EXPECT_TRUE(slide->tapGesture()->isEnabled());
    EXPECT_TRUE(slide->coverView()->isVisible());
    EXPECT_EQ(slide->coverView()->parentWidget(), slide->mainView());
    EXPECT_TRUE(slide->snapshotView()->isVisible()) << "a picture stands in for the moved main page";
    // The left bar button is off and the status bar dark while open.
    EXPECT_FALSE(leftBarItem()->isEnabled());
    EXPECT_EQ(kit::StatusBar::shared().style(), kit::StatusBarStyle::DarkContent);

    // A tap on the dimmed main view (on the part still on screen), once the menu has stood,
    // closes the menu.
    look();
    kit::test::tap(slide->mainView(), QPointF(20, 300));
    EXPECT_EQ(slide->slideState(), ZQBiddingSlideViewController::SlideState::Closed);
    EXPECT_EQ(slideNotifications(), (QStringList{"slideViewShowLeftView", "slideViewHideLeftView"}));
    EXPECT_EQ(reporters->lines.filter("ZQUserCenterViewController").last(), "end ZQUserCenterViewController");
    EXPECT_EQ(mainX(), 0);
    EXPECT_FALSE(slide->coverView()->isVisible());
    EXPECT_FALSE(slide->snapshotView()->isVisible());
    EXPECT_FALSE(slide->tapGesture()->isEnabled());
    EXPECT_TRUE(leftBarItem()->isEnabled());
    EXPECT_EQ(kit::StatusBar::shared().style(), kit::StatusBarStyle::LightContent);
    EXPECT_FALSE(slide->leftView()->isVisible());
    // The left view rests scaled after a close.
    EXPECT_EQ(kit::ui::transform(slide->leftView()), QTransform().scale(0.9, 0.9));

    // Closed, a tap does nothing.
    kit::test::tapCenter(slide->mainView());
    EXPECT_EQ(slideNotifications().size(), 2);
}

// The menu slides in as a page does: a click on it before it has stood a quarter second was
// aimed at what was there before and acts on nothing; once it has, a click acts.
TEST_F(Slide, TheMenuTakesNoClickUntilItHasStoodAQuarterSecond)
{
    kit::test::AnimationFactor animated(1.0);
    auto *logout = slide->leftView()->findChild<kit::Button *>(QStringLiteral("logoutButton"));
    ASSERT_TRUE(logout);
    const auto logoutTaps = [this] { return reporters->lines.filter(QStringLiteral("ZQBidUCLogoutBtn")).size(); };
    kit::test::windowClick(root->mainViewController()->badgeButton());
    const double open = ZQBiddingSlideViewController::kLeftViewOpenDuration;
    time.advance(open / 2);
    kit::test::windowClick(logout);
    time.advance(open / 2 + 0.1);
    ASSERT_EQ(slide->slideState(), ZQBiddingSlideViewController::SlideState::Open);
    kit::test::windowClick(logout);
    EXPECT_EQ(logoutTaps(), 0);
    time.advance(0.3);
    kit::test::windowClick(logout);
    EXPECT_EQ(logoutTaps(), 1);
}

TEST_F(Slide, ADragEndsOpenBeyondHalfTheWidthAndClosedBelow)
{
    reporters->lines.clear();
    drag(120);
    EXPECT_EQ(slide->slideState(), ZQBiddingSlideViewController::SlideState::Closed);
    EXPECT_EQ(mainX(), 0);
    EXPECT_EQ(slideNotifications(), QStringList{"slideViewHideLeftView"});
    EXPECT_EQ(reporters->lines.filter("ZQUserCenterViewController"), QStringList{"end ZQUserCenterViewController"})
        << "a close without an open still ends the page view";

    look();
    drag(260);
    EXPECT_EQ(slide->slideState(), ZQBiddingSlideViewController::SlideState::Open);
    EXPECT_NEAR(mainX(), 300, 1);

    // Dragging right beyond the open position keeps the main view where it rests open.
    look();
    kit::test::Pointer finger(slide->mainView(), QPointF(20, 300));
    for (int i = 0; i < 4; ++i) {
        finger.moveBy(QPointF(30, 0));
        EXPECT_NEAR(mainX(), 300, 1);
        EXPECT_NEAR(kit::ui::transform(slide->mainView()).m11(), 0.9, 1e-9);
    }
    finger.release();
    EXPECT_EQ(slide->slideState(), ZQBiddingSlideViewController::SlideState::Open);
}

TEST_F(Slide, AVerticalDragIsLeftToTheListBelow)
{
    kit::test::drag(slide->mainView(), QPointF(100, 200), QPointF(20, 200), 10);
    EXPECT_EQ(mainX(), 0);
    EXPECT_TRUE(slideNotifications().isEmpty());
}

// A press is decided once, wherever Qt hands it: a click on a card over the main page, just
// after a dialog beneath the card closed, goes up from the card to its window and to the main
// window with one verdict, so the gestures that saw it begin see it end, and the next drag opens
// the menu.
TEST_F(Slide, AClickOnACardOverAChangeLeavesTheNextDragToOpenTheMenu)
{
    auto *dialog = new kit::DialogView("提示", "是否现在设置？", {"暂不设置", "去设置"}, 1, Qt::AlignHCenter,
                                       root->mainViewController()->view());
    dialog->show();
    kit::Window over(window());
    auto card = std::make_shared<kit::Page>();
    over.setRootPage(card);
    over.makeKeyAndVisible();
    look();

    dialog->choose(0);
    time.advance(0.1);
    kit::test::windowClick(card->view(), {60, 300}); // on no control of the card
    over.hide();
    look();
    drag(260);
    EXPECT_EQ(slide->slideState(), ZQBiddingSlideViewController::SlideState::Open);
}

TEST_F(Slide, OnlyTheMainPageCanBeSlidOpen)
{
    root->showMyOrderViewControllerWithAnimation(false);
    EXPECT_FALSE(slide->panGesture()->isEnabled());
    EXPECT_FALSE(slide->swipGesture()->isEnabled());
    drag(260);
    EXPECT_EQ(slide->slideState(), ZQBiddingSlideViewController::SlideState::Closed);
    EXPECT_EQ(mainX(), 0);

    root->mainNavigationController()->popPage(false);
    EXPECT_TRUE(slide->panGesture()->isEnabled());
    EXPECT_TRUE(slide->swipGesture()->isEnabled());
}

TEST_F(Slide, TheRootPushesOnlyDetailPagesAndGoesBackToTheMainPage)
{
    auto nav = root->mainNavigationController();
    root->showDetailViewController(nullptr, false);
    root->showDetailViewController(kit::make<ZQBaseViewController>(), false);
    EXPECT_EQ(nav->pages().size(), 1);
    // Both detail pages, as the lists open them (by context) and the message lists (by id).
    registerDetail();
    auto context = std::make_shared<ZQContext>();
    context->contextDic().insert(QStringLiteral("bidId"), QStringLiteral("880001"));
    root->showDetailViewController(PageFactory::createDetail(1, context), false);
    root->showDetailViewController(ZQBiddingDetailViewControllerFactory::createDetailViewControllerByDetailType(2, QStringLiteral("660001")),
                                   false);
    ASSERT_EQ(nav->pages().size(), 3);
    EXPECT_STREQ(nav->pages().at(1)->metaObject()->className(), "ZQBiddingBidDetailViewController");
    EXPECT_STREQ(nav->pages().at(2)->metaObject()->className(), "ZQBiddingOrderDetailViewController");

    root->showSettingViewControllerWithAnimation(false);
    delegate->rootNav()->presentPage(kit::make<ZQBaseViewController>(), false);
    root->backToMainViewControllerWithAnimation(false);
    EXPECT_EQ(delegate->rootNav()->presentedPage(), nullptr);
    EXPECT_EQ(nav->pages().size(), 1);
    EXPECT_TRUE(qobject_cast<ZQBiddingMainViewController *>(visiblePage()));
    // The current page for alerts and outcome pages is the main navigation's visible one.
    EXPECT_EQ(delegate->currentPage(), visiblePage());
}


TEST_F(Slide, InAResizedWindowTheMainPageFillsItAndTheMenuKeepsItsWidth)
{
    auto *main = root->mainViewController()->view();
    for (const QSize size : {QSize(1280, 1024), QSize(800, 900)}) {
        SCOPED_TRACE(size.width());
        window()->resize(size);
        kit::test::drainEvents();
        EXPECT_EQ(slide->mainView()->size(), size);
        EXPECT_EQ(main->width(), size.width());
        EXPECT_EQ(slide->leftView()->size(), QSize(375, size.height()));
        EXPECT_DOUBLE_EQ(slide->leftViewOffset(), 290.625);
    }

    // Open, the main view rests beside the menu, also when the window changes meanwhile.
    kit::test::tapCenter(root->mainViewController()->badgeButton());
    ASSERT_EQ(slide->slideState(), ZQBiddingSlideViewController::SlideState::Open);
    EXPECT_NEAR(mainX(), 300, 1);
    window()->resize(1280, 1024);
    kit::test::drainEvents();
    EXPECT_NEAR(mainX(), 300, 1);
    EXPECT_EQ(slide->snapshotView()->size(), kit::ui::frame(slide->mainView()).size());
    look();
    kit::test::tap(slide->mainView(), QPointF(20, 300));
    EXPECT_EQ(slide->mainView()->geometry(), QRect(0, 0, 1280, 1024));

    // A drag past half the menu opens it however wide the window.
    look();
    drag(260);
    EXPECT_EQ(slide->slideState(), ZQBiddingSlideViewController::SlideState::Open);
    look();
    kit::test::tap(slide->mainView(), QPointF(20, 300));

    // A page opened after the change fills the window too.
    root->showMessageCenterViewControllerWithAnimation(false);
    kit::test::drainEvents();
    kit::Page *pushed = root->mainViewController()->navigationController()->topPage();
    ASSERT_NE(pushed, root->mainViewController().get());
    EXPECT_EQ(pushed->view()->width(), 1280);
}
