/*
 * Checks ZQBaseViewController through BannerPage, which logs its show, hide and skip calls instead
 * of drawing them and can claim a tapped model through handles. The tests cover the construction
 * hooks and bar colours, which banner kinds show by sign-in and service mode, the single strip
 * above the view, hides by kind, a page with banners off, logging and routing of a tap, empty
 * placeholder views and their positions as the window changes size, and HUD overlays. The fixture
 * shows one BannerPage; nav, window and router are the PageTest members these tests read.
 */
#include "ui/PageFixture.h"

#include "ui/banner/ZQBiddingMessageBar.h"
#include "ui/empty/ZQEmptyActionIndicatorView.h"
#include "ui/empty/ZQEmptyErrorRefreshView.h"
#include "ui/empty/ZQEmptyIndicatorView.h"
#include "ui/empty/ZQEmptyRefreshView.h"

#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/windows/StatusBar.h"

#include "kit/ui/UiTestSupport.h"

#include <cmath>

using namespace uitest;

namespace {

class BannerPage : public ZQBaseViewController {
public:
    void initSubObjects() override
    {
        ZQBaseViewController::initSubObjects();
        // Counts how often construction runs this hook; the first test expects exactly one run.
        ++initialised;
    }
    void showMessageBar(const std::shared_ptr<ZQMessageBarModel> &m) override { log << QString("show %1").arg(m->contentType()); }
    void hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &m) override { log << QString("hide %1").arg(m->contentType()); }
    void skippedMessageBarModel(const std::shared_ptr<ZQMessageBarModel> &m) override
    {
        log << QString("skip %1").arg(m->contentType());
    }
    // Returning true claims a tapped model, so the base class neither logs nor routes it.
    bool handlePushMessageModel(const std::shared_ptr<ZQMessageBarModel> &) override { return handles; }

    QStringList log;
    bool handles = false;
    int initialised = 0;
};

class BaseViewControllerTest : public PageTest {
protected:
    BaseViewControllerTest()
    {
        page = kit::make<BannerPage>();
        show(page);
    }
    // The push types of the five kinds, by their banner bits 1, 2, 4, 8, 16.
    static QList<qint64> allPushTypes()
    {
        return {ZQPushTypeCountDown, ZQPushTypeNewBid, ZQPushTypeDetain, ZQPushTypeSystem, ZQPushTypeNetwork};
    }
    // Counts every strip under the page's view, so a second strip would show up here.
    int strips() const { return page->view()->findChildren<ZQBiddingMessageBar *>().size(); }

    std::shared_ptr<BannerPage> page;
};

TEST_F(BaseViewControllerTest, ConstructionHooksRunOnceAndTheBarIsRed)
{
    EXPECT_EQ(page->initialised, 1);
    kit::NavigationBar *bar = nav->navigationBar();
    EXPECT_EQ(bar->backgroundColor(), QColor(215, 24, 42));
    EXPECT_EQ(bar->titleColor(), QColor(Qt::white));
    EXPECT_EQ(bar->tintColor(), QColor(Qt::white));
    EXPECT_EQ(kit::StatusBar::shared().style(), kit::StatusBarStyle::LightContent);
    EXPECT_TRUE(page->needShowAlertWindow());
}

TEST_F(BaseViewControllerTest, BannersAreShownOrSkippedByModeAndKind)
{
    struct Mode {
        const char *name;
        bool signedIn;
        ZQUserServiceType type;
        QStringList expected;
    };
    // Signed out and in service mode, NewBid (2) is skipped; in rest mode all five kinds show.
    const QStringList service{"show 1", "skip 2", "show 4", "show 8", "show 16"};
    const QStringList rest{"show 1", "show 2", "show 4", "show 8", "show 16"};
    for (const Mode &mode : {Mode{"signed out", false, ZQUserServiceTypeRelax, service},
                             Mode{"service", true, ZQUserServiceTypeService, service},
                             Mode{"rest", true, ZQUserServiceTypeRelax, rest}}) {
        SCOPED_TRACE(mode.name);
        if (mode.signedIn) {
            // Sign-in state carries from one mode to the next, so the user signs in only once.
            if (!manager->isLogin()) signIn("u1");
            setServiceType(mode.type);
        }
        page->log.clear();
        for (qint64 type : allPushTypes()) post("MessageBarShow", banner(type, "x"));
        EXPECT_EQ(page->log, mode.expected);
    }
    // The loop ends in rest mode, so the supported mask is the rest-mode mask.
    EXPECT_EQ(page->supportMessageBarType(), ZQBaseViewController::kRestModeMask);
}

TEST_F(BaseViewControllerTest, OneStripWaitsAboveTheViewAndTakesEachNewModel)
{
    post("MessageBarShow", banner(ZQPushTypeDetain, "抢单成功"));
    ZQBiddingMessageBar *bar = page->messageBar();
    ASSERT_NE(bar, nullptr);
    // The strip waits just above the view: y = -45, as wide as the 375-point page and 45 high.
    EXPECT_EQ(bar->frame(), QRectF(0, -45, 375, 45));
    post("MessageBarShow", banner(ZQPushTypeSystem, "系统通知"));
    EXPECT_EQ(page->messageBar(), bar);
    EXPECT_EQ(strips(), 1);
    EXPECT_EQ(bar->data()->content(), "系统通知");
    // The fixture starts signed out, which filters like service mode, so the strip keeps the
    // previous text.
    post("MessageBarShow", banner(ZQPushTypeNewBid, "新订单")); // skipped in service mode
    EXPECT_EQ(bar->data()->content(), "系统通知");
}

TEST_F(BaseViewControllerTest, HidesGoByTheModelsKind)
{
    post("MessageBarShow", banner(ZQPushTypeDetain, "x"));
    page->log.clear();
    // A hide for a kind the current mask excludes is dropped.
    post("MessageBarHide", banner(ZQPushTypeNewBid, "")); // outside the service-mode mask
    EXPECT_TRUE(page->log.isEmpty());
    // A hide for a kind inside the mask is passed on even though a different kind is on screen.
    post("MessageBarHide", banner(ZQPushTypeSystem, "")); // another kind than the one shown
    EXPECT_EQ(page->log, QStringList{"hide 8"});
    // A payload that is not a message model is ignored.
    kit::NotificationCenter::defaultCenter().post("MessageBarHide", nullptr, std::any(QString("not a model")));
    EXPECT_EQ(page->log.size(), 1);
}

TEST_F(BaseViewControllerTest, APageWithoutBannersIgnoresThemAll)
{
    // With banners off, shows, hides and a direct tap all do nothing: no strip, no log, no event
    // and no jump.
    page->setNeedShowMesageBar(false);
    post("MessageBarShow", banner(ZQPushTypeDetain, "x"));
    post("MessageBarShow", banner(ZQPushTypeNewBid, "x"));
    post("MessageBarHide", banner(ZQPushTypeDetain, "x"));
    page->messageBarTapped(banner(ZQPushTypeDetain, "x"));
    EXPECT_TRUE(page->log.isEmpty());
    EXPECT_EQ(page->messageBar(), nullptr);
    EXPECT_TRUE(takeEvents().isEmpty());
    EXPECT_TRUE(router->jumps.isEmpty());
}

TEST_F(BaseViewControllerTest, ATapLogsAndGoesToTheRouterUnlessThePageHandledIt)
{
    signIn("u42");
    const auto grabResult = banner(ZQPushTypeDetain, "抢单成功");
    post("MessageBarShow", grabResult);
    // The page claims the tap, so no event is queued and the router is not called.
    page->handles = true;
    page->messageBar()->tapped();
    EXPECT_TRUE(takeEvents().isEmpty());
    EXPECT_TRUE(router->jumps.isEmpty());

    page->handles = false;
    // The event's cq field carries the clock's milliseconds as text, sa the signed-in user id and
    // co "301".
    time.clock->setNow(QDateTime::fromMSecsSinceEpoch(1767225600123, Qt::UTC));
    page->messageBar()->tapped();
    EXPECT_EQ(takeEvents(), (QList<QVariantMap>{{{"co", "301"}, {"sa", "u42"}, {"cq", "1767225600123"}}}));
    ASSERT_EQ(router->jumps.size(), 1);
    EXPECT_EQ(router->jumps.at(0).first, grabResult);
    EXPECT_EQ(router->jumps.at(0).second, page.get());
    EXPECT_TRUE(reporters->lines.contains("event ZQBidMessageBar ZQBidMessageBar"));

    // Covered by a pushed page (its view hidden): nothing.
    nav->pushPage(kit::make<BannerPage>(), false);
    page->messageBarTapped(grabResult);
    EXPECT_TRUE(takeEvents().isEmpty());
    EXPECT_EQ(router->jumps.size(), 1);
}

TEST_F(BaseViewControllerTest, EmptyViewsAreMadeHiddenAndCentredOnTheirPoints)
{
    // The position is set before the error view is first asked for, so it is made already centred
    // there.
    page->setEmptyRefreshViewPosition({100, 200});
    ZQEmptyErrorRefreshView *error = page->emtpyErrorRefreshView();
    EXPECT_TRUE(error->isHidden());
    EXPECT_EQ(error->frame().center(), QPointF(100, 200)) << "made after the position was set";
    error->setFrame(QRectF(5, 6, 10, 10));
    // setFrame keeps the new origin but forces the error placeholder back to 280 × 44.
    EXPECT_EQ(error->frame(), QRectF(5, 6, 280, 44)) << "the error placeholder keeps its size";
    EXPECT_EQ(page->emptyRefreshView()->frame().center(), QPointF(100, 200));

    page->setEmptyIndicatorPosition({187.5, 300});
    page->showEmptyIndicatorView();
    ZQEmptyIndicatorView *plain = page->emptyIndicatorView();
    EXPECT_FALSE(plain->isHidden());
    // With no image the plain indicator is 0 × 0 at the given point.
    EXPECT_EQ(plain->frame(), QRectF(187.5, 300, 0, 0)) << "no image: 0 × 0";

    auto *action = new ZQEmptyActionIndicatorView;
    page->setEmptyIndicatorView(action);
    EXPECT_TRUE(action->isHidden());
    EXPECT_EQ(action->parentWidget(), page->view());
    page->showEmptyIndicatorView();
    // The action view is 375 × 325 and centred on y = 300, so its top is 300 - 162.5.
    EXPECT_EQ(action->frame(), QRectF(0, 300 - 162.5, 375, 325)) << "an action view keeps its own size";
    page->hideEmptyIndicatorView();
    EXPECT_TRUE(action->isHidden());
}

TEST_F(BaseViewControllerTest, EmptyViewsKeepTheirPlaceAsTheWindowChangesSize)
{
    // Centred in a 375 × 667 window, 80 and 20 points above its middle.
    page->setEmptyRefreshViewPosition({187.5, 333.5 - 80});
    auto *action = new ZQEmptyActionIndicatorView;
    action->setText(QStringLiteral("暂无记录"));
    page->setEmptyIndicatorView(action);
    page->setEmptyIndicatorPosition({187.5, 333.5 - 20});
    page->showEmptyIndicatorView();
    ZQEmptyRefreshView *loading = page->emptyRefreshView();
    // Frames land on whole points: a centre on a half point may move by half a point.
    auto near = [](const QPointF &a, const QPointF &b) { return std::abs(a.x() - b.x()) <= 0.5 && std::abs(a.y() - b.y()) <= 0.5; };
    // For each size the placeholders follow the new window centre with their 80 and 20 point
    // offsets. The error view, made only after the resize, lands there too.
    for (const QSize size : {QSize(1280, 1024), QSize(800, 900), QSize(375, 667)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        const QPointF middle(size.width() / 2.0, size.height() / 2.0);
        EXPECT_TRUE(near(loading->frame().center(), middle - QPointF(0, 80)));
        EXPECT_EQ(page->emptyRefreshViewPosition(), middle - QPointF(0, 80));
        EXPECT_EQ(action->frame().width(), size.width()) << "as wide as the window";
        EXPECT_TRUE(near(action->frame().center(), middle - QPointF(0, 20)));
        EXPECT_NEAR(action->label()->frame().center().x(), middle.x(), 0.5) << "its text centred";
        EXPECT_TRUE(near(page->emtpyErrorRefreshView()->frame().center(), middle - QPointF(0, 80))) << "made after the change";
    }
}

TEST_F(BaseViewControllerTest, OneOverlayAtATime)
{
    // Notices and spinners without an explicit view go to the key window's view.
    QWidget *key = kit::Hud::keyWindowView();
    page->showHUDView("保存成功");
    // The second notice replaces the first rather than stacking on it.
    page->showHUDView("已复制");
    ASSERT_EQ(kit::Hud::huds(key).size(), 1);
    EXPECT_EQ(kit::Hud::huds(key).first()->text(), "已复制");
    time.advance(2.0);
    EXPECT_TRUE(kit::Hud::huds(key).isEmpty()) << "a notice hides itself after 2 s";

    page->showIndicatorHUDView("正在抢单...");
    // The key window still holds a single overlay after the second spinner call.
    page->showIndicatorHUDView("正在抢单...", page->view());
    EXPECT_EQ(kit::Hud::huds(key).size(), 1);
    page->hideIndicatorHUDView();
    EXPECT_TRUE(kit::Hud::huds(key).isEmpty());
    page->hideAllHUDView();
    EXPECT_TRUE(kit::Hud::huds(page->view()).isEmpty());
}

// A short notice tells, and takes none of the clicks meant for the page under it ("余额刷新成功！"
// over 我的钱包); the busy overlay holds them while its work runs.
TEST_F(BaseViewControllerTest, ANoticeLetsTheClicksThroughAndTheSpinnerHoldsThem)
{
    auto *row = new kit::Button(page->view());
    row->setGeometry(0, 300, 375, 60);
    row->show();
    const auto taps = kit::test::countSignal(row, &kit::Control::touchUpInside);
    // One second matches kLookSeconds, the time a freshly shown page needs before it takes
    // presses.
    time.advance(1.0); // the page has been seen

    page->showHUDView("余额刷新成功！");
    // The taps land 0.4, 1.4 and 2.1 s after the notice, the last after the notice has hidden
    // itself; all three reach the row.
    for (double later : {0.4, 1.0, 0.7}) {
        time.advance(later);
        kit::test::tapCenter(row);
    }
    EXPECT_EQ(*taps, 3);
    // The spinner takes the next press, so the row's count stays at 3.
    page->showIndicatorHUDView("正在刷新余额...");
    kit::test::tapCenter(row);
    EXPECT_EQ(*taps, 3) << "the refresh under way";
}

} // namespace
