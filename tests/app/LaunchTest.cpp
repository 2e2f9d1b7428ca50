/*
 * Tests which page the app delegate puts at the window's root on launch, and how the user guide
 * pages, turns and hands off to login. A table of Route values feeds one parameterized test that
 * prepares the stored state, launches, maps the root page back to a label with firstPageOf, and
 * checks the visible page and the last logged event. The other tests drive the guide with keys,
 * wheel and taps under the fixture's controllable clock. They also follow the sign-in, sign-out
 * and notification paths through ShellRouting and the delegate. Setup calls such as recordBuild
 * and signInMerchant come before launch(), where the first page is chosen.
 */
#include "AppFixture.h"

#include "app/ZQBidUserGuideViewController.h"
#include "app/ZQBiddingMainViewController.h"

#include "ui/screens/ZQBiddingLoginViewController.h"
#include "ui/screens/ZQBiddingValidateViewController.h"

#include "foundation/log/ZQLogKey.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ScrollView.h"
#include "kit/ui/UiTestSupport.h"

using namespace apptest;

namespace {

// Empty subclass of AppTest, so the plain tests share a suite name apart from the parameterized
// LaunchRoutes.
class Launch : public AppTest {};

// One launch scenario: the stored state to prepare and the label firstPageOf must return. name
// also becomes the generated test name, so it must stay a valid identifier.
struct Route {
    const char *name;
    bool seenBuild;  // this build ran before
    bool signedIn;
    // Passed on to signInMerchant, so it only matters when signedIn is true, as in the table.
    bool needsPhone;
    const char *firstPage;
};

// gtest finds this overload by argument-dependent lookup and prints a failing parameter by its
// name.
void PrintTo(const Route &r, std::ostream *os) { *os << r.name; }

class LaunchRoutes : public Launch, public ::testing::WithParamInterface<Route> {};

// Compares the window's root page by pointer identity against each page the delegate holds, in
// this order; a root matching none of them is "other".
const char *firstPageOf(AppDelegate *app)
{
    kit::Page *root = app->window()->rootPage().get();
    if (root == app->userGuideViewController().get()) return "guide";
    if (root == app->loginNavController().get()) return "login";
    if (root == app->userPhoneValidateViewController().get()) return "phone";
    if (root == app->rootNav().get()) return "root";
    return "other";
}

} // namespace

TEST_P(LaunchRoutes, ChoosesTheFirstPage)
{
    const Route route = GetParam();
    // Marks the current build as already run; without it the guide comes first even for a
    // signed-in merchant, as the UpdateWithASignedInMerchant case shows.
    if (route.seenBuild) recordBuild();
    if (route.signedIn) signInMerchant(QStringLiteral("10001"), route.needsPhone);
    // Drains events logged during setup, so the later takeEvents holds only what launch logged.
    takeEvents();
    launch();

    EXPECT_STREQ(firstPageOf(delegate.get()), route.firstPage);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->windowTitle(), "Belvix");
    // Only a root route has a root page, and it builds the signed-in tree on its appearance.
    EXPECT_EQ(bool(delegate->root()), QString(route.firstPage) == "root");
    // firstLoad is false once the root has appeared and built its tree.
    if (delegate->root()) {
        EXPECT_FALSE(delegate->root()->firstLoad());
        EXPECT_TRUE(qobject_cast<ZQBiddingMainViewController *>(visiblePage()));
    }
    // The phone-binding page stands alone, the login page in a navigation controller.
    if (QString(route.firstPage) == "phone") {
        EXPECT_EQ(delegate->userPhoneValidateViewController()->navigationController(), nullptr);
    }
    if (QString(route.firstPage) == "login") {
        EXPECT_EQ(visiblePage(), delegate->loginController().get());
    }

    // Every launch logs "357" with the merchant, or "-" for nobody.
    const auto events = takeEvents();
    // ASSERT rather than EXPECT, so last() is never called on an empty list.
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().value(ZQLogKey::co), "357");
    EXPECT_EQ(events.last().value(ZQLogKey::sa), route.signedIn ? "10001" : "-");
}

// The guide wins whenever the build is new, signed in or not; with the build seen, sign-in and the
// phone flag choose login, phone or root. The lambda names each instance after Route::name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchRoutes,
    ::testing::Values(Route{"NewInstall", false, false, false, "guide"},
                      Route{"UpdateWithASignedInMerchant", false, true, false, "guide"},
                      Route{"SignedOut", true, false, false, "login"},
                      Route{"SignedInWithoutPhone", true, true, true, "phone"},
                      Route{"SignedIn", true, true, false, "root"}),
    [](const ::testing::TestParamInfo<Route> &info) { return info.param.name; });

// The first launch shows the guide and records the build; the second, with nobody signed in, goes
// straight to login.
TEST_F(Launch, TheGuideIsShownOncePerBuild)
{
    launch();
    ASSERT_TRUE(delegate->userGuideViewController());
    // Quit on the guide and start again: the usual way.
    launch();
    EXPECT_STREQ(firstPageOf(delegate.get()), "login");
}

TEST_F(Launch, TheGuidePagesThroughFourPicturesWithTheStartButtonOnTheLast)
{
    launch();
    auto guide = delegate->userGuideViewController();
    kit::ScrollView *pages = guide->scrollView();
    // Four pictures side by side in a 375×667 page give a content width of 4 × 375 = 1500.
    EXPECT_EQ(pages->contentSize(), QSizeF(4 * 375, 667));
    EXPECT_TRUE(pages->isPagingEnabled());
    EXPECT_FALSE(pages->bounces());
    // The start button: on the fourth picture only, centred, 95 points above its bottom.
    QWidget *picture = guide->startButton()->parentWidget();
    // The fourth picture starts at x = 3 × 375 = 1125.
    EXPECT_EQ(kit::frameOf(picture), QRectF(3 * 375, 0, 375, 667));
    // In the picture's coordinates, a 100×40 button sits at x = (375 − 100) / 2 = 137.5 and y =
    // 667 − 95 − 40 = 532.
    EXPECT_EQ(guide->startButton()->frame(), QRectF((375 - 100) / 2.0, 667 - 95 - 40, 100, 40));
}

TEST_F(Launch, TheGuideTurnsWithTheArrowKeysAndEnterStartsOnTheLastPage)
{
    launch();
    auto guide = delegate->userGuideViewController();
    kit::ScrollView *pages = guide->scrollView();
    // Key events go to the focus widget only while the window is active.
    QApplication::setActiveWindow(window());
    ASSERT_TRUE(pages->hasFocus()) << "the guide takes the keys once it appears";
    kit::test::pressKey(Qt::Key_Return);
    EXPECT_FALSE(guide->presentedPage()) << "Enter starts only where the start button is";
    for (int page = 1; page <= 3; ++page) {
        kit::test::pressKey(Qt::Key_Right);
        // Lets the paging animation finish, so the offsets read 375, 750, then 1125.
        time.advance(0.4);
        EXPECT_EQ(pages->contentOffset(), QPointF(page * 375, 0));
    }
    kit::test::pressKey(Qt::Key_Return);
    EXPECT_TRUE(guide->presentedPage()) << "the login page";
}

// A mouse wheel turns the pictures; Tab reaches the start button, which shows it is focused
// and starts with Space as with a click.
TEST_F(Launch, TheGuideTurnsWithTheWheelAndTabReachesTheRingedStartButton)
{
    launch();
    auto guide = delegate->userGuideViewController();
    kit::ScrollView *pages = guide->scrollView();
    QApplication::setActiveWindow(window());
    for (int page = 1; page <= 3; ++page) {
        // A −120 vertical wheel step at a point inside the pages moves one picture forward; +120
        // moves one back.
        kit::test::wheel(pages, {187, 300}, {0, -120});
        time.advance(0.4);
        EXPECT_EQ(pages->contentOffset(), QPointF(page * 375, 0));
    }
    kit::test::wheel(pages, {187, 300}, {0, 120});
    time.advance(0.4);
    EXPECT_EQ(pages->contentOffset(), QPointF(2 * 375, 0)) << "and back";

    kit::test::pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), guide->startButton());
    // Two separate advances: the first lets the focus ring appear, the second lets the scroll from
    // 750 reach the button's picture at 1125.
    time.advance(0.4);
    EXPECT_TRUE(kit::test::ringShows(guide->startButton()));
    time.advance(0.4);
    EXPECT_EQ(pages->contentOffset(), QPointF(3 * 375, 0)) << "the button's picture comes into view";
    kit::test::pressKey(Qt::Key_Space);
    EXPECT_TRUE(guide->presentedPage()) << "the login page";
}

TEST_F(Launch, TheGuidesLoginIsDismissedWhenTheRootReplacesTheGuide)
{
    launch();
    auto guide = delegate->userGuideViewController();
    // Jumps straight to the last picture, where the start button lives, instead of paging there.
    guide->scrollView()->setContentOffset(QPointF(3 * 375, 0)); // the last picture
    look();
    kit::test::tapCenter(guide->startButton());
    kit::Page *presented = guide->presentedPage();
    ASSERT_TRUE(presented);
    auto *nav = qobject_cast<kit::NavigationController *>(presented);
    ASSERT_TRUE(nav) << "the login page comes in a navigation controller, so its protocol link works";
    EXPECT_TRUE(qobject_cast<ZQBiddingLoginViewController *>(nav->topPage()));
    EXPECT_TRUE(nav->isNavigationBarHidden());

    // The login page finishes the way it does after a sign-in.
    signInMerchant(QStringLiteral("10001"));
    // The same pair of calls the login page makes after a sign-in: build the root, then put it in
    // the window.
    ShellRouting::shared()->launchRoot();
    ShellRouting::shared()->makeRootVisible();
    EXPECT_EQ(window()->rootPage(), delegate->rootNav());
    // The login presented over the guide must not carry over onto the root's navigation
    // controller.
    EXPECT_EQ(delegate->rootNav()->presentedPage(), nullptr);
    EXPECT_TRUE(qobject_cast<ZQBiddingMainViewController *>(visiblePage()));
}

TEST_F(Launch, ALaunchNotificationReachesTheRouterOnlyWithARoot)
{
    const QVariantMap payload{{"aps", QVariantMap{{"alert", "新订单"}}}, {"extMap", QVariantMap{{"type", 100}}}};
    const QVariantMap options{{kit::ApplicationLifecycle::kRemoteNotificationKey, payload}};

    recordBuild();
    // Without a recorded sign-in there is no root, so the router receives nothing.
    launch(options); // signed out: the login page, and the notification is dropped
    EXPECT_TRUE(router->received.isEmpty());

    signInMerchant(QStringLiteral("10001"));
    lifecycle.moveTo(kit::ApplicationState::Inactive); // shown beside another program
    launch(options);
    // With a signed-in merchant the same options reach the router exactly once, payload unchanged.
    ASSERT_EQ(router->received.size(), 1);
    EXPECT_EQ(router->received[0].first, payload);
    EXPECT_EQ(router->received[0].second, 0);
}

// The back button signs the merchant out; the delegate then drops both its phone page and its
// root, leaving a fresh login page.
TEST_F(Launch, ThePhoneBindingBackButtonSignsOutToANewLoginPage)
{
    recordBuild();
    signInMerchant(QStringLiteral("10001"), true);
    launch();
    look();
    kit::test::tapCenter(delegate->userPhoneValidateViewController()->backButton());
    EXPECT_FALSE(manager->isLogin());
    EXPECT_STREQ(firstPageOf(delegate.get()), "login");
    EXPECT_EQ(delegate->userPhoneValidateViewController(), nullptr);
    EXPECT_EQ(delegate->root(), nullptr);
}

TEST_F(Launch, ReLoginFromTheSignedInTreeDropsTheRoot)
{
    recordBuild();
    signInMerchant(QStringLiteral("10001"));
    launch();
    // A weak pointer observes the root's destruction without keeping it alive.
    std::weak_ptr<ZQBiddingRootViewController> root = delegate->root();
    ShellRouting::shared()->reLogin();
    EXPECT_FALSE(manager->isLogin());
    EXPECT_STREQ(firstPageOf(delegate.get()), "login");
    EXPECT_TRUE(delegate->isAppInitTimerActive()) << "the daily timer keeps running";
    kit::test::drainEvents();
    // Delivers deferred deletions, so objects released with deleteLater are gone before expired()
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(root.expired());
    // With nobody signed in, notifications are dropped.
    delegate->didReceiveRemoteNotification({{"id", "1"}}, kit::ApplicationState::Active);
    EXPECT_TRUE(router->received.isEmpty());
}
