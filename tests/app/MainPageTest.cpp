/*
 * Tests the main page of a signed-in merchant: switching between the service and rest lists, the
 * unread badge, the bar buttons, and the reminder dialogs after an update or install. The MainPage
 * fixture registers plain test list pages in PageFactory under both child page names. It also
 * swaps a recording ShellRouting in, then shows a fresh page in its own navigation controller and
 * window. Settings the page should read must be stored before show(). MainPageWithLists instead
 * launches the whole app against the recording server and counts bid-list requests per toggle.
 */
#include "AppFixture.h"

#include "app/ZQBiddingMainViewController.h"

#include "ui/ListPageSupport.h"

#include "foundation/log/ZQLogKey.h"
#include "foundation/network/OVNetworkTag.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "kit/ui/UiTestSupport.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/Badge.h"

using namespace apptest;

namespace {

// Counts showSlider calls in place of opening the menu, so a badge-button tap can be checked by a
// number.
class RecordingSlider : public ShellRouting {
public:
    void showSlider() override { ++sliders; }
    int sliders = 0;
};

// The main page in a window of its own, with test lists as its two children.
class MainPage : public AppTest {
protected:
    // The factories are registered before any show(), so the page creates test lists for its two
    // children.
    MainPage()
    {
        for (const char *name : {"ZQBiddingServiceStateViewController", "ZQBiddingRelaxStateViewController"})
            PageFactory::add(QLatin1String(name), [](const std::shared_ptr<ZQContext> &) {
                return kit::make<uitest::ListPage>();
            });
        // Routes the page's slider call to the recorder instead of a real menu.
        ShellRouting::replace(slider);
    }
    // Clears the window's root and drains events while the members still exist, so the page tears
    // down before the fixture does.
    ~MainPage() override
    {
        testWindow.setRootPage(nullptr);
        kit::test::drainEvents();
    }
    void show()
    {
        // Each call builds a new page, so the badge loop sees each case's stored counts from the
        // start.
        page = kit::make<ZQBiddingMainViewController>();
        nav = std::make_shared<kit::NavigationController>(page);
        testWindow.setRootPage(nav);
        testWindow.makeKeyAndVisible();
        look();
    }
    // static_cast relies on the factories above returning ListPage for both children.
    uitest::ListPage *service() const { return static_cast<uitest::ListPage *>(page->serviceController().get()); }
    uitest::ListPage *relax() const { return static_cast<uitest::ListPage *>(page->relaxController().get()); }
    kit::Badge *badge() const { return page->badgeButton()->badgeView(); }
    // Drains the fixture's event queue, so each call returns only the codes logged since the last
    // drain.
    QStringList eventCodes()
    {
        QStringList codes;
        for (const QVariantMap &e : takeEvents()) codes << e.value(ZQLogKey::co).toString();
        return codes;
    }
    void tapSegment(int index)
    {
        // Taps the centre of the given segment's rectangle, as a user would.
        kit::test::tap(page->segmentControl(), page->segmentControl()->segmentRect(index).center());
    }

    std::shared_ptr<RecordingSlider> slider = std::make_shared<RecordingSlider>();
    kit::Window testWindow;
    std::shared_ptr<ZQBiddingMainViewController> page;
    std::shared_ptr<kit::NavigationController> nav;
};

} // namespace

TEST_F(MainPage, TheMerchantSwitchesToRestAndBack)
{
    signInMerchant(QStringLiteral("10001"));
    show();
    EXPECT_FALSE(service()->view()->isHidden());
    EXPECT_TRUE(relax()->view()->isHidden());
    EXPECT_EQ(service()->appearance(), kit::PageAppearance::Appeared);
    EXPECT_EQ(relax()->appearance(), kit::PageAppearance::Disappeared) << "the hidden list hears nothing";
    // Clears what show() logged and reported, so only the switch is counted below.
    takeEvents();
    reporters->lines.clear();

    tapSegment(1);
    // Segment 1 stores the rest mode in the user settings.
    EXPECT_EQ(manager->userSetting()->userServiceType(), ZQUserServiceTypeRelax);
    EXPECT_TRUE(service()->view()->isHidden());
    EXPECT_FALSE(relax()->view()->isHidden());
    EXPECT_EQ(relax()->appearance(), kit::PageAppearance::Appeared);
    EXPECT_EQ(service()->appearance(), kit::PageAppearance::Disappeared);
    // The rest list reloads its first page; one "300" with the mode.
    ASSERT_EQ(relax()->call()->requested.size(), 1);
    // The request pair is the refresh tag and page 1, the list's first page.
    EXPECT_EQ(relax()->call()->requested[0], (QPair<qint64, qint64>(EZQNetworkRefreshTag, 1)));
    const auto events = takeEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].value(ZQLogKey::co), "300");
    // The event carries the new mode: "1" for rest here, "0" on the way back.
    EXPECT_EQ(events[0].value("modelState"), "1");
    EXPECT_EQ(events[0].value(ZQLogKey::sa), "10001");
    EXPECT_EQ(reporters->lines.filter("ZQBidSMSwitchBtn"), QStringList{"event ZQBidSMSwitchBtn ZQBidSMSwitchBtn"});

    tapSegment(0);
    EXPECT_FALSE(service()->view()->isHidden());
    // Returning to service reloads that list once too.
    EXPECT_EQ(service()->call()->requested.size(), 1);
    EXPECT_EQ(takeEvents().value(0).value("modelState"), "0");
}

// A mode stored from outside the page moves the switch and the lists, but reloads nothing and logs
// nothing.
TEST_F(MainPage, AModeChangeMadeElsewhereOnlySwapsTheListsAndMovesTheSwitch)
{
    signInMerchant(QStringLiteral("10001"));
    show();
    takeEvents();
    manager->userSetting()->setUserServiceType(ZQUserServiceTypeRelax);
    EXPECT_EQ(page->segmentControl()->selectedIndex(), 1);
    EXPECT_FALSE(relax()->view()->isHidden());
    EXPECT_TRUE(service()->view()->isHidden());
    EXPECT_TRUE(relax()->call()->requested.isEmpty());
    EXPECT_TRUE(eventCodes().isEmpty());
}

TEST_F(MainPage, TheBadgeShowsTheStoredUnreadTotalFromTheStart)
{
    struct Case {
        qint64 detain, countDown, system;
        const char *shown; // empty: hidden
    };
    // A total of 0 hides the badge; 3 + 2 + 2 = 7 shows "7"; 100 + 40 + 10 = 150 is above 99 and
    // shows "99+".
    for (const Case c : {Case{0, 0, 0, ""}, Case{3, 2, 2, "7"}, Case{100, 40, 10, "99+"}}) {
        signInMerchant(QStringLiteral("10001"));
        manager->userSetting()->setUserNewMessageDetainCount(c.detain);
        manager->userSetting()->setUserNewMessageCountDownCount(c.countDown);
        manager->userSetting()->setUserNewMessageSystemCount(c.system);
        show();
        EXPECT_EQ(badge()->isHidden(), QString(c.shown).isEmpty()) << c.shown;
        if (!QString(c.shown).isEmpty()) {
            EXPECT_EQ(badge()->displayedText(), c.shown);
        }
    }
    // A count notification updates it.
    manager->userSetting()->setUserNewMessageSystemCount(0);
    manager->userSetting()->setUserNewMessageDetainCount(1);
    manager->userSetting()->setUserNewMessageCountDownCount(0);
    kit::NotificationCenter::defaultCenter().post(QStringLiteral("userNewSystemMessageCountChanged"));
    EXPECT_EQ(badge()->displayedText(), "1");
}

TEST_F(MainPage, TheBarButtonsOpenTheMenuAndMyOrders)
{
    signInMerchant(QStringLiteral("10001"));
    show();
    takeEvents();
    // One tap opens the slider once and logs a single event.
    kit::test::tapCenter(page->badgeButton());
    EXPECT_EQ(slider->sliders, 1);
    EXPECT_EQ(eventCodes(), QStringList{"304"});

    page->navigationItem()->rightItem()->trigger();
    EXPECT_EQ(eventCodes().value(0), "305"); // then the page statistics of the pages
    EXPECT_EQ(reporters->lines.filter("ZQBidMOListBtn"), QStringList{"event ZQBidMOListBtn ZQBidMOListBtn"});
    // The right bar item pushed one page above the main page.
    EXPECT_EQ(nav->pages().size(), 2);
}

TEST_F(MainPage, AfterAnUpdateTheRemindersComeOnceAndTheKestoAlertOnEveryAppearance)
{
    signInMerchant(QStringLiteral("10001"));
    // An older stored app version makes isNewVersion true, as after an update.
    manager->globalSetting()->setAppVersion(QStringLiteral("0.5")); // an older build ran here
    ASSERT_TRUE(manager->isNewVersion());
    // The stored flag and message make the page show that message on each appearance.
    manager->userHistory()->updateUserInfo(true, QStringLiteral("kstExpired"));
    manager->userHistory()->updateUserInfo(QStringLiteral("您的Kesto会员已过期"), QStringLiteral("kstExpiredMsg"));
    // The settings page by its name; the real one is a web page, tested with the user center.
    PageFactory::add(QStringLiteral("ZQBidConditionSettingViewController"),
                     [](const std::shared_ptr<ZQContext> &) { return kit::make<ZQBaseViewController>(); });
    show();
    // In order: the stored message with one button, the settings reminder with two, and the
    // left-aligned update notes.
    ASSERT_EQ(dialogs->shown.size(), 3);
    EXPECT_EQ(dialogs->shown[0].message, "您的Kesto会员已过期");
    EXPECT_EQ(dialogs->shown[0].buttons, QStringList{"好"});
    EXPECT_TRUE(dialogs->shown[1].message.startsWith("是否现在进行“我的自定义接单”设置？"));
    EXPECT_EQ(dialogs->shown[1].buttons, (QStringList{"暂不设置", "去设置"}));
    EXPECT_EQ(dialogs->shown[2].message,
              "1、解决上次更新后无法使用Belvix的重要BUG\n2、配合Orvane登录统一升级，进一步加强账号安全");
    EXPECT_EQ(dialogs->shown[2].detailAlignment, Qt::AlignLeft);
    // Puts the alignment back to centred, since the setter is static and would otherwise reach
    // later dialogs.
    kit::DialogPresenter::setPopupDetailAlignment(Qt::AlignHCenter);
    for (const auto &shown : dialogs->shown)
        EXPECT_EQ(shown.owner.data(), page->view())
            << "the page's own: under a pop-up, and away while a page covers it";

    // "去设置" opens the custom order-receiving settings.
    ASSERT_TRUE(dialogs->tap(1, 1));
    EXPECT_TRUE(page->settingController());
    EXPECT_EQ(nav->topPage(), page->settingController().get());

    // Back on the main page: the Kesto alert again, the reminders not.
    nav->popPage(false);
    ASSERT_EQ(dialogs->shown.size(), 4);
    EXPECT_EQ(dialogs->shown[3].message, "您的Kesto会员已过期");
}

// With no stored app version the build still counts as new, but only the settings reminder
// appears.
TEST_F(MainPage, AfterAFreshInstallationOnlyTheConditionReminderComes)
{
    signInMerchant(QStringLiteral("10001"));
    ASSERT_TRUE(manager->isNewVersion());
    show();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown[0].message.startsWith("是否现在进行"));
}

namespace {

// The main page as the program makes it, with the two bid lists, against the recording business
// server.
using MainPageWithLists = AppTest;

// Each toggle of 服务/休息 asks the server once for the list of the mode chosen: its first page.
TEST_F(MainPageWithLists, EachToggleAsksForTheListOfTheModeOnce)
{
    recordBuild();
    signInMerchant(QStringLiteral("10001"));
    launch();
    // Unlike MainPage, the page here is the one the launched root made.
    const auto main = delegate->root()->mainViewController();
    ASSERT_TRUE(main);
    auto listOf = [&](int index) {
        const auto page = index == 0 ? main->serviceController() : main->relaxController();
        // Null if the child page is not a ZQListBaseViewController.
        return std::dynamic_pointer_cast<ZQListBaseViewController>(page);
    };
    // Waits until the list stops loading, then drains events, so the next request count is final.
    auto settled = [&](int index) {
        EXPECT_TRUE(kit::test::waitFor([&] { return !listOf(index)->tableViewSource()->isLoading(); }));
        kit::test::drainEvents();
    };
    // Launching on the service list makes one request before any toggle.
    ASSERT_EQ(requestsTo("/api/getBids", 1).size(), 1) << "the service list as the main page shows";
    settled(0);
    ASSERT_EQ(requestsTo("/api/getBids").size(), 1);

    for (int toggle = 1; toggle <= 4; ++toggle) {
        SCOPED_TRACE(toggle);
        // toggle % 2 gives 1, 0, 1, 0: rest, service, rest, service.
        const int index = toggle % 2;
        time.advance(1); // past the hold of what came last
        kit::test::tap(main->segmentControl(), main->segmentControl()->segmentRect(index).center());
        // Compares the index directly with the stored mode, relying on 0 for service and 1 for
        // rest.
        ASSERT_EQ(manager->userSetting()->userServiceType(), index);
        settled(index);
        const auto calls = requestsTo("/api/getBids");
        // One call at launch plus one per toggle, e.g. four calls after the third toggle.
        ASSERT_EQ(calls.size(), 1 + toggle) << "one call per toggle";
        EXPECT_EQ(QUrlQuery(QString::fromLatin1(calls.last().query)).queryItemValue("bidId"), "-1");
    }
}

} // namespace
