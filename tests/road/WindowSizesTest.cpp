#include "road/RoadFixture.h"

#include "detail/pages/ZQBiddingDetailViewControllerFactory.h"
#include "messages/local/ZQBiddingCountDownViewController.h"
#include "messages/local/ZQBiddingDetainViewController.h"
#include "messages/notice/ZQBidH5ViewController.h"
#include "messages/notices/ZQBidSystemInfoModel.h"
#include "messages/notices/ZQBidSystemInfoViewController.h"
#include "messages/notices/ZQBidTextDetailViewController.h"
#include "myorders/pages/ZQBiddingOrderCenterViewController.h"
#include "returns/pages/ZQBidCancelOrderViewController.h"
#include "returns/views/ZQBidMediaControl.h"
#include "ui/screens/ZQBidUpdatePhoneViewController.h"
#include "usercenter/about/ZQBidProtocolViewController.h"
#include "usercenter/about/ZQBiddingFunctionViewController.h"
#include "usercenter/center/ZQUserCenterViewController.h"
#include "usercenter/settings/ZQBidConditionSettingViewController.h"
#include "usercenter/wallet/ZQBidConsumeRecordViewController.h"

#include "ui/pages/PageFactory.h"

#include "foundation/storage/ZQContext.h"

#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/views/ScrollView.h"
#include "kit/ui/views/TextView.h"
#include "kit/web/WebView.h"
#include "support/AnimationFactor.h"
#include "support/ClippedControls.h"
#include "support/Screenshots.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWindow>

#include <cstdio>

// The window as a merchant keeps it open all day: made larger or smaller, every page fills it at
// once, whether it was open before or opened after; web pages open in the window's own native
// window; closing the window on a form with unsent input asks first.
using namespace roadtest;

namespace {

const QSize kSizes[] = {{375, 667}, {800, 900}, {1280, 1024}};

class WindowSizes : public RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(sandbox.controlPost("/merchants/update", {{"userId", SandboxProcess::demoUserId()},
                                                              {"balanceCents", 100000}, {"kstExpired", false}})
                        .ok());
        photos.addPhoto(QStringLiteral("Camera/door.jpg"), {800, 600}, QDateTime(QDate(2024, 5, 2), QTime(9, 0), Qt::UTC));
    }

    // Waits for the first load of each web view on the page.
    void webPagesLoaded(kit::Page *page)
    {
        const auto views = page->view()->findChildren<kit::WebView *>();
        EXPECT_FALSE(views.isEmpty()) << qPrintable(page->pageClassName());
        for (kit::WebView *web : views) until([web] { return web->finishedLoads() > 0 && web->drawnFrames() > 0; });
    }

    // The window at each size: what it shows fills it, no control is cut (`clipped` lists what
    // may be, for pages whose layout is another change's), and a screenshot of each.
    void atEachSize(const QString &name, const QStringList &clipped = {}, bool pageFillsIt = true)
    {
        for (const QSize &size : kSizes) {
            // The engine draws a web page at its new size on its own time.
            QList<QPair<QPointer<kit::WebView>, int>> webFrames;
            if (kit::Page *page = window()->visiblePage(); page && window()->size() != size)
                for (kit::WebView *web : page->view()->findChildren<kit::WebView *>())
                    webFrames.append({web, web->drawnFrames()});
            window()->resize(size);
            settle();
            for (const auto &[web, before] : std::as_const(webFrames))
                until([web = web, before = before] { return !web || web->drawnFrames() > before; });
            settle();
            ASSERT_EQ(window()->size(), size);
            const QString at = QStringLiteral("%1-%2x%3").arg(name).arg(size.width()).arg(size.height());
            for (const QString &cut : kit::test::clippedControls(window()))
                EXPECT_TRUE(std::any_of(clipped.cbegin(), clipped.cend(), [&](const QString &c) { return cut.startsWith(c); }))
                    << qPrintable(at) << ": " << qPrintable(cut);
            if (kit::Page *page = window()->visiblePage(); page && pageFillsIt) {
                EXPECT_EQ(page->view()->mapTo(window(), QPoint(page->view()->width(), page->view()->height())),
                          QPoint(size.width(), size.height()))
                    << qPrintable(at) << ": the page reaches the window's bottom right corner";
            }
            shot(at);
        }
        window()->resize(kSizes[0]);
        settle();
    }

    // Pushes `page` on the main page's stack, waits for its calls (and web pages), shows it at each
    // size, and goes back.
    void pushedAtEachSize(const kit::PagePtr &page, const QString &name, bool web = false, const QStringList &clipped = {})
    {
        ASSERT_TRUE(page) << qPrintable(name);
        openedAtEachSize([&] { mainNav()->pushPage(page, false); }, name, web, clipped);
    }
    // The same for the page that `open` puts on the main page's stack.
    void openedAtEachSize(const std::function<void()> &open, const QString &name, bool web = false,
                          const QStringList &clipped = {})
    {
        open();
        idle();
        if (web) webPagesLoaded(topPage());
        settle();
        atEachSize(name, clipped);
        mainNav()->popToRootPage(false);
        settle();
    }

    QString firstBidId()
    {
        const QJsonArray bids = sandbox.controlGet("/bids").body.value("bids").toArray();
        return bids.isEmpty() ? QString() : bids.first().toObject().value("bidId").toString();
    }
    QString newOrder(int refundState)
    {
        return sandbox.controlPost("/orders", {{"userId", SandboxProcess::demoUserId()}, {"refundState", refundState}})
            .body.value("orderId")
            .toString();
    }
    kit::PagePtr returnPage(const char *className, const QString &orderId, bool addEvidence = false)
    {
        auto context = std::make_shared<ZQContext>();
        context->setContextDic({{"orderId", orderId}, {"addEvidence", addEvidence ? "1" : "0"}});
        return PageFactory::create(QLatin1String(className), context);
    }

    // Saves the window as <Suite>.<Test>-<name>.png when BELVIX_SCREENSHOT_DIR is set.
    void shot(const QString &name) { kit::test::screenshotIfAsked(window(), name); }
};

} // namespace

TEST_F(WindowSizes, EveryShellPageFillsTheWindowAtEachSize)
{
    launchProgram();
    auto guide = delegate->userGuideViewController();
    ASSERT_TRUE(guide);
    for (int page = 0; page < ZQBidUserGuideViewController::kPageCount; ++page) {
        for (const QSize &size : kSizes) {
            window()->resize(size);
            guide->scrollView()->setContentOffset(QPointF(page * size.width(), 0));
            settle();
            EXPECT_EQ(kit::test::clippedControls(window()), QStringList()) << page << " " << size.width();
            EXPECT_EQ(guide->scrollView()->contentSize(), QSizeF(4.0 * size.width(), size.height()));
            shot(QStringLiteral("guide%1-%2x%3").arg(page + 1).arg(size.width()).arg(size.height()));
        }
    }
    window()->resize(kSizes[0]);
    tap(guide->startButton());
    settle();
    ASSERT_TRUE(loginPage());
    atEachSize(QStringLiteral("login"));

    // Signed in without a phone: the phone binding page.
    ASSERT_TRUE(sandbox.controlPost("/merchants/unbind", {{"userId", SandboxProcess::demoUserId()}}).ok());
    type(loginPage()->userNameTextField(), SandboxProcess::demoUserName());
    type(loginPage()->passwordTextField(), SandboxProcess::demoPassword());
    look();
    press(loginPage()->passwordTextField(), Qt::Key_Return);
    ASSERT_TRUE(until([&] { return delegate->userPhoneValidateViewController() != nullptr; }));
    atEachSize(QStringLiteral("phoneBinding"));
}

TEST_F(WindowSizes, EverySignedInPageFillsTheWindowAtEachSizeAndTheMenuKeepsItsWidth)
{
    launchSignedIn();
    ASSERT_FALSE(HasFatalFailure());
    atEachSize(QStringLiteral("main-service"));
    manager->userSetting()->setUserServiceType(ZQUserServiceTypeRelax);
    idle();
    atEachSize(QStringLiteral("main-rest"));
    manager->userSetting()->setUserServiceType(ZQUserServiceTypeService);
    idle();

    delegate->root()->showSlider();
    settle();
    for (const QSize &size : kSizes) {
        window()->resize(size);
        settle();
        EXPECT_EQ(delegate->root()->slideViewController()->leftView()->width(), 375);
        EXPECT_NEAR(kit::ui::frame(delegate->root()->slideViewController()->mainView()).x(), 300, 1);
    }
    atEachSize(QStringLiteral("menu"), {}, false); // the main page lies aside, scaled
    delegate->root()->resetSlider();
    settle();

    // Pages of the user center and the message center.
    ZQBiddingRootViewController *root = delegate->root().get();
    openedAtEachSize([&] { root->showMessageCenterViewControllerWithAnimation(false); }, QStringLiteral("messageCenter"));
    pushedAtEachSize(kit::make<ZQBiddingDetainViewController>(), QStringLiteral("grabResults"));
    pushedAtEachSize(kit::make<ZQBiddingCountDownViewController>(), QStringLiteral("reminders"));
    pushedAtEachSize(kit::make<ZQBidSystemInfoViewController>(), QStringLiteral("notices"));
    auto notice = kit::make<ZQBidSystemInfoModel>();
    notice->setDic({{"sysId", "1"}, {"title", "关于春节期间服务安排的通知"}, {"time", "2024-01-20 10:00"}, {"sysType", "2"},
                    {"content", QStringLiteral("春节期间平台照常派单，请各位商家合理安排人员，及时联系客户。").repeated(8)}});
    pushedAtEachSize(kit::make<ZQBidTextDetailViewController>(notice), QStringLiteral("noticeText"));
    pushedAtEachSize(kit::make<ZQBidH5ViewController>(sandbox.staticPages().resolved(QUrl("introduction.html")).toString()),
                     QStringLiteral("noticeWeb"), true);
    openedAtEachSize([&] { root->showMyWalletViewControllerWithAnimation(false); }, QStringLiteral("wallet"));
    pushedAtEachSize(kit::make<ZQBidConsumeRecordViewController>(), QStringLiteral("records"));
    openedAtEachSize([&] { root->showSettingViewControllerWithAnimation(false); }, QStringLiteral("settings"));
    pushedAtEachSize(kit::make<ZQBidUpdatePhoneViewController>(), QStringLiteral("phoneChange"));
    pushedAtEachSize(kit::make<ZQBidConditionSettingViewController>(), QStringLiteral("conditions"), true);
    openedAtEachSize([&] { root->showHelpViewControllerWithAnimation(false); }, QStringLiteral("help"), true);
    openedAtEachSize([&] { root->showAboutViewControllerWithAnimation(false); }, QStringLiteral("about"));
    pushedAtEachSize(kit::make<ZQBiddingFunctionViewController>(), QStringLiteral("introduction"), true);
    pushedAtEachSize(kit::make<ZQBidProtocolViewController>(), QStringLiteral("protocol"), true);

    // Orders, details and returns.
    auto orders = kit::make<ZQBiddingOrderCenterViewController>();
    mainNav()->pushPage(orders, false);
    for (int tab = 0; tab < 3; ++tab) {
        orders->homeMenuViewDidScrollToIndex(tab);
        idle();
        atEachSize(QStringLiteral("orders%1").arg(tab + 1));
        EXPECT_EQ(orders->shownTab(), tab == 0   ? orders->waitingViewController()
                                      : tab == 1 ? orders->serviceViewController()
                                                 : orders->finishViewController())
            << "the tab stays through the sizes";
    }
    mainNav()->popToRootPage(false);
    pushedAtEachSize(ZQBiddingDetailViewControllerFactory::createBidDetailVCByBidID(firstBidId()), QStringLiteral("bidDetail"));
    // Its return row's button is cut by a point at any size: its row's content is a point higher
    // than the row the table gives it (a matter of the detail cells, not of the window's size).
    pushedAtEachSize(ZQBiddingDetailViewControllerFactory::createOrderDetailVCByOrderID(newOrder(1)), QStringLiteral("orderDetail"),
                     false, {QStringLiteral("cancelOrderButton")});
    pushedAtEachSize(returnPage("ZQBidCancelNotStartViewController", newOrder(0)), QStringLiteral("returnNotOpen"));
    pushedAtEachSize(returnPage("ZQBidCancelOrderViewController", newOrder(1)), QStringLiteral("returnApplication"));
    pushedAtEachSize(returnPage("ZQBidCancelStatusViewController", newOrder(2), true), QStringLiteral("returnStatus"));

    // The pop-up stays a card, centred over the window.
    ASSERT_TRUE(until([&] {
        kit::PushChannel &channel = kit::PushCenter::shared()->channel();
        if (channel.state() == kit::PushChannel::State::Waiting) time.advance(channel.retryDelay());
        return !sandbox.pushDevices().isEmpty();
    })) << "the push channel is open";
    const QString bidId = pushBid(7);
    ASSERT_TRUE(until([&] { return popUpShows(); }));
    for (const QSize &size : kSizes) {
        window()->resize(size);
        settle();
        EXPECT_EQ(mediator()->alertWindow()->geometry(), QRect(QPoint(0, 0), size)) << "the dimmed window follows";
        EXPECT_EQ(card()->frame().width(), std::min(size.width() - 40.0, 335.0));
        EXPECT_NEAR(card()->frame().center().x(), size.width() / 2.0, 1);
    }
    atEachSize(QStringLiteral("popup"));
    mediator()->shutDownWindow();
    settle();

    // The grab's outcome in each state.
    for (const auto &[state, name] : {std::pair{ZQRobOrderWaitingViewController::kSuccess, "success"},
                                      std::pair{ZQRobOrderWaitingViewController::kFailure, "failure"},
                                      std::pair{ZQRobOrderWaitingViewController::kSoldOut, "soldOut"}}) {
        auto outcome = kit::make<ZQRobOrderWaitingViewController>(state, bidId);
        pushedAtEachSize(outcome, QStringLiteral("outcome-%1").arg(QLatin1String(name)));
    }
}

// Web pages open in the window the merchant has: the window keeps its one native window (the
// id that the window manager's maximised state, task bars, screen readers and screenshot tools
// hold on to) and its place, shows no black frame while the engine starts, and the pages' content
// is drawn in it.
TEST_F(WindowSizes, WebPagesOpenInTheWindowsOwnNativeWindowWhichNeverGoesBlack)
{
    launchSignedIn();
    ASSERT_FALSE(HasFatalFailure());
    window()->resize(kSizes[2]); // as large as a maximised window here
    settle();
    QScreen *screen = window()->screen();
    ASSERT_TRUE(screen);
    // How much of the screen where the window is shows black, sampled as the pages open.
    double blackest = 0;
    auto sample = [&] {
        const QRect area(window()->mapToGlobal(QPoint(0, 0)), window()->size());
        const QImage seen = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        qint64 black = 0;
        for (int y = 0; y < seen.height(); y += 4)
            for (int x = 0; x < seen.width(); x += 4)
                if (qGray(seen.pixel(x, y)) < 8) ++black;
        const qint64 all = qint64((seen.height() + 3) / 4) * ((seen.width() + 3) / 4);
        blackest = std::max(blackest, all ? double(black) / double(all) : 0.0);
    };
    sample();
    ASSERT_LT(blackest, 0.2) << "the main page is no black picture";
    const WId native = window()->winId();
    const QWindow *handle = window()->windowHandle();
    const QRect placed = window()->geometry();

    auto opened = [&](const char *name) {
        kit::WebView *web = topPage()->view()->findChild<kit::WebView *>();
        ASSERT_TRUE(web) << name;
        EXPECT_TRUE(kit::test::waitFor([&] {
            sample();
            return web->finishedLoads() > 0 && web->drawnFrames() > 0;
        })) << name << ": the content is drawn";
        EXPECT_TRUE(web->lastLoadSucceeded()) << name;
        for (int turn = 0; turn < 10; ++turn) { // the frames that follow
            kit::test::drainEvents();
            sample();
        }
        EXPECT_EQ(window()->winId(), native) << name << ": the same native window";
        EXPECT_EQ(window()->windowHandle(), handle) << name;
        EXPECT_EQ(window()->geometry(), placed) << name;
        EXPECT_LT(blackest, 0.2) << name << ": the window never went black";
        shot(QString::fromLatin1(name));
    };
    delegate->root()->showHelpViewControllerWithAnimation(false);
    opened("help");
    mainNav()->popToRootPage(false);
    delegate->root()->showAboutViewControllerWithAnimation(false);
    mainNav()->pushPage(kit::make<ZQBidProtocolViewController>(), false);
    opened("protocol");
    window()->resize(kSizes[0]);
    settle();
}

// The first web page of a launch (help, from the side menu): the page, its bar, its back arrow
// and a loading indicator where the content will be, are on screen at once, before the web
// engine's first start (a second or more, the event loop held); what the screen shows while it
// starts is the page (not the menu closing over it); the content follows.
TEST_F(WindowSizes, TheFirstWebPageShowsAtOnceItsBarItsBackArrowAndALoadingIndicator)
{
    launchSignedIn();
    ASSERT_FALSE(HasFatalFailure());
    kit::test::AnimationFactor animated(1.0); // the menu slides as the program slides it
    tap(mainPage()->badgeButton()); // the side menu
    for (int frame = 0; frame < 60; ++frame) {
        time.advance(1.0 / 60);
        kit::test::drainEvents();
    }
    settle();
    auto center = std::dynamic_pointer_cast<ZQUserCenterViewController>(delegate->root()->userCenterViewController());
    ASSERT_TRUE(center);
    QWidget *helpRow = center->tableView()->cellForRow({1, 2});
    ASSERT_TRUE(helpRow);

    QElapsedTimer clock;
    clock.start();
    tap(helpRow);
    const qint64 tapped = clock.elapsed();
    kit::Page *help = topPage();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->title(), "帮助");
    ASSERT_TRUE(mainNav()->navigationBar()->backButton());
    auto *web = help->view()->findChild<kit::WebView *>();
    ASSERT_TRUE(web);
    auto *loading = help->view()->findChild<QWidget *>(QStringLiteral("webLoading"));
    // What stands on screen when the page first draws: the page itself, with its indicator, and
    // no engine yet whose start would hold the event loop.
    struct FirstFrame : QObject {
        qint64 at = -1;
        bool indicator = false, engine = false;
        std::function<void(FirstFrame &)> read;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && at < 0) read(*this);
            return false;
        }
    } first;
    first.read = [&](FirstFrame &f) {
        f.at = clock.elapsed();
        f.indicator = loading && loading->isVisible();
        f.engine = web->engineView() != nullptr;
    };
    help->view()->installEventFilter(&first);
    // The menu closes over the page, frame by frame, until the engine has started.
    QImage seen, page;
    for (int frame = 0; frame < 120 && !web->hasStartedEngine(); ++frame) {
        time.advance(1.0 / 60);
        QCoreApplication::processEvents();
        if (web->hasStartedEngine()) {
            const QRect area(window()->mapToGlobal(QPoint(0, 0)), window()->size());
            seen = window()->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
            page = window()->grab().toImage();
        }
    }
    ASSERT_TRUE(until([&] { return first.at >= 0; })) << "the page draws";
    help->view()->removeEventFilter(&first);
    EXPECT_TRUE(first.indicator) << "a loading indicator where the content will be";
    EXPECT_FALSE(first.engine) << "drawn before the engine's start";
    const qint64 shown = first.at;
    // What stood on screen while the engine started: the help page as the window draws it.
    ASSERT_FALSE(seen.isNull()) << "the engine started";
    ASSERT_EQ(seen.size(), page.size());
    qint64 differ = 0;
    for (int y = 0; y < page.height(); y += 4)
        for (int x = 0; x < page.width(); x += 4) {
            const QColor a = seen.pixelColor(x, y), b = page.pixelColor(x, y);
            differ += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 48;
        }
    const qint64 all = qint64((page.height() + 3) / 4) * ((page.width() + 3) / 4);
    EXPECT_LT(double(differ) / double(all), 0.05) << "the frame shown is the help page's";
    std::printf("the frame shown while the engine started differs from the help page in %.1f%% of its points\n",
                100.0 * double(differ) / double(all));

    ASSERT_TRUE(until([&] { return web->finishedLoads() > 0 && web->drawnFrames() > 0; })) << "the content follows";
    const qint64 content = clock.elapsed();
    EXPECT_FALSE(loading && loading->isVisible()) << "the indicator goes with the load";
    std::printf("first web page: the tap returned after %lld ms, the page drew after %lld ms, its content after %lld ms\n",
                tapped, shown, content);
    shot(QStringLiteral("help"));
}

TEST_F(WindowSizes, ClosingTheWindowOnAReturnFormWithUnsentInputAsksFirst)
{
    launchSignedIn();
    ASSERT_FALSE(HasFatalFailure());
    // Nothing typed anywhere: the window closes at once.
    EXPECT_TRUE(window()->close());
    EXPECT_TRUE(dialogs->open().isEmpty());
    window()->makeKeyAndVisible();
    settle();

    auto form = std::dynamic_pointer_cast<ZQBidCancelOrderViewController>(returnPage("ZQBidCancelOrderViewController", newOrder(1)));
    ASSERT_TRUE(form);
    mainNav()->pushPage(form, false);
    idle();
    EXPECT_TRUE(window()->close()) << "an empty form closes at once";
    EXPECT_TRUE(dialogs->open().isEmpty());
    window()->makeKeyAndVisible();
    settle();

    typeKeys(form->reasonDetailTextView()->editor(), QStringLiteral("客户临时取消"));
    EXPECT_FALSE(window()->close());
    EXPECT_TRUE(window()->isVisible());
    ASSERT_EQ(dialogs->open().size(), 1);
    EXPECT_EQ(dialogs->open().first()->title, QStringLiteral("放弃编辑？"));
    EXPECT_EQ(dialogs->open().first()->buttons, (QStringList{QStringLiteral("放弃"), QStringLiteral("继续编辑")}));
    ASSERT_TRUE(dialogs->tap(1));
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(form->reasonDetailTextView()->text(), QStringLiteral("客户临时取消"));

    EXPECT_FALSE(window()->close());
    ASSERT_TRUE(dialogs->tap(0));
    EXPECT_FALSE(window()->isVisible());
}
