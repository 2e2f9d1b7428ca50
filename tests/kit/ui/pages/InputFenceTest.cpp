#include "PageTestSupport.h"

#include "kit/ui/dialogs/DialogView.h"
#include "kit/ui/pages/InputFence.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/table/RefreshControl.h"
#include "kit/ui/table/TableView.h"
#include "kit/ui/views/ActivityIndicator.h"
#include "kit/ui/views/Button.h"

#include "../UiTestSupport.h"
#include "support/AnimationFactor.h"
#include "support/ManualTime.h"
#include "support/ProcessEvents.h"
#include "support/WindowInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

// A click acts on the page it was meant for: what the gesture brings after the page it was made
// on changed (the second click of a double click, the release of a press held across the change)
// acts on neither page; a page sliding in or out takes no pointer input; a page that took the
// place of the one under the pointer takes no press until the merchant has had time to see it
// (kit::InputFence::kSettleSeconds after it stood); every other click acts; keys typed during a
// slide reach the page that arrives. Taps are delivered as the window delivers them to the widget
// (kit::test::Pointer), or as the window system hands them to the window, with its time stamps
// (kit::test::WindowPointer); time moves by the manual clock.

namespace {

// Enough time to look at a page that just came.
constexpr double kLook = 1.0;

// A page with one button over its middle (or over `place`); `onTap` runs on each tap of it.
class ButtonPage : public kit::Page {
public:
    explicit ButtonPage(std::function<void()> onTap = {}, QRect place = {40, 200, 240, 60})
        : onTap_(std::move(onTap)), place_(place)
    {
    }

    kit::Button *button = nullptr;
    int taps = 0;

protected:
    void viewDidLoad() override
    {
        button = new kit::Button(view());
        button->setTitle(QStringLiteral("提交"));
        button->setGeometry(place_);
        button->show();
        connect(button, &kit::Control::touchUpInside, this, [this] {
            ++taps;
            if (onTap_) onTap_();
        });
    }

private:
    std::function<void()> onTap_;
    QRect place_;
};

// A page whose button covers the window below the bar: a click anywhere there taps it.
std::shared_ptr<ButtonPage> wholePage(std::function<void()> onTap = {})
{
    return std::make_shared<ButtonPage>(std::move(onTap), QRect(0, 60, 375, 600));
}

// A page whose table's rows are all under that button's place; it counts the rows selected.
// Its list is long, with a load-more footer, for drags.
class FenceListPage : public kit::Page, public kit::TableDataSource, public kit::TableDelegate {
public:
    int selected = 0;
    int loads = 0;
    kit::TableView *table = nullptr;

protected:
    void viewDidLoad() override
    {
        table = new kit::TableView(view());
        table->setRowHeight(100);
        table->registerCell<kit::TableViewCell>(QStringLiteral("row"));
        table->setDataSource(this);
        table->setDelegate(this);
        table->setGeometry(0, 0, 375, 600);
        table->reloadData();
        auto *footer = new kit::LoadMoreFooter;
        footer->setRefreshingAction([this] { ++loads; });
        table->setLoadMoreFooter(footer);
        table->show();
    }
    int numberOfRows(kit::TableView *, int) override { return 40; }
    kit::TableViewCell *cellForRow(kit::TableView *table, const kit::IndexPath &p) override
    {
        return table->dequeueReusableCell(QStringLiteral("row"), p);
    }
    void didSelectRow(kit::TableView *, const kit::IndexPath &) override { ++selected; }
};

struct InputFenceTest : ::testing::Test {
    kit::test::ManualTime time;
    kit::Window window;
    InputFenceTest()
    {
        window.resize(375, 667);
        window.show();
    }
};

TEST_F(InputFenceTest, TheSecondClickOfADoubleClickOpensNothingMoreAndTapsNothingOnTheNewPage)
{
    std::shared_ptr<kit::NavigationController> nav;
    auto first = std::make_shared<ButtonPage>([&] { nav->pushPage(std::make_shared<ButtonPage>(), true); });
    nav = std::make_shared<kit::NavigationController>(first);
    window.setRootPage(nav);
    kit::test::drainEvents();
    time.advance(kLook);

    kit::test::tapCenter(first->button); // the first click opens a page
    ASSERT_EQ(nav->pages().size(), 2);
    auto *opened = static_cast<ButtonPage *>(nav->topPage());
    opened->view(); // its button stands where the first page's stood
    kit::test::secondClickCenter(opened->button);
    EXPECT_EQ(nav->pages().size(), 2) << "one page for the double click";
    EXPECT_EQ(first->taps, 1);
    EXPECT_EQ(opened->taps, 0) << "the click was meant for the page before";
    EXPECT_FALSE(opened->button->isHighlighted());

    // A click of its own, once the page has been seen, is a new gesture.
    time.advance(kLook);
    kit::test::tapCenter(opened->button);
    EXPECT_EQ(opened->taps, 1);
    // So is the second click of a double click that changed nothing: it acts at once.
    kit::test::secondClickCenter(opened->button);
    EXPECT_EQ(opened->taps, 2);
    kit::test::tapCenter(opened->button);
    EXPECT_EQ(opened->taps, 3);

    // Back, with a double click on the bar's back button: one page goes.
    nav->pushPage(std::make_shared<ButtonPage>(), false);
    ASSERT_EQ(nav->pages().size(), 3);
    time.advance(kLook);
    QWidget *back = nav->navigationBar()->backButton();
    ASSERT_TRUE(back);
    kit::test::tapCenter(back);
    kit::test::secondClickCenter(back);
    EXPECT_EQ(nav->pages().size(), 2);
}

TEST_F(InputFenceTest, AClickMeantForAPageNeverActsOnThePageThatReplacesIt)
{
    // The first click submits; the answer comes and puts another root in the window before the
    // second click of the double click (a form's submit, then the main page and its list).
    auto list = std::make_shared<FenceListPage>();
    auto form = std::make_shared<ButtonPage>();
    window.setRootPage(form);
    kit::test::drainEvents();
    time.advance(kLook);
    kit::test::tapCenter(form->button);
    window.setRootPage(list);
    kit::test::secondClickCenter(list->view());
    EXPECT_EQ(list->selected, 0);
    time.advance(kLook);
    kit::test::tapCenter(list->view());
    EXPECT_EQ(list->selected, 1) << "a click of its own";
}

// What comes over the page, or takes its place, between the press and the release ends the
// gesture: the release taps nothing, on the page pressed nor on what came, and a control
// pressed is up again.
TEST_F(InputFenceTest, WhatComesDuringAPressEndsItsGesture)
{
    struct Case {
        const char *what;
        std::function<void(FenceListPage &, kit::Window &over)> change;
    } cases[] = {
        {"a new bid's pop-up shows", [](FenceListPage &, kit::Window &over) { over.makeKeyAndVisible(); }},
        {"a page is presented", [](FenceListPage &list, kit::Window &) { list.presentPage(std::make_shared<ButtonPage>(), false); }},
        {"a dialog opens", [](FenceListPage &list, kit::Window &) {
             (new kit::DialogView("提示", "余额不足", {"好"}, 0, Qt::AlignHCenter, list.view()->window()))->show();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto list = std::make_shared<FenceListPage>();
        window.setRootPage(list);
        kit::Window over(&window);
        over.setRootPage(std::make_shared<ButtonPage>());
        kit::test::drainEvents();
        time.advance(kLook);
        kit::test::tap(list->table, {160, 230});
        ASSERT_EQ(list->selected, 1) << "with nothing coming, the row opens";

        kit::test::Pointer held(list->table, {160, 230});
        c.change(*list, over);
        held.release();
        EXPECT_EQ(list->selected, 1) << "no detail opens behind it";
        qDeleteAll(window.findChildren<kit::DialogView *>());
    }

    // A control held across the change is up again, and taps nothing.
    auto covered = std::make_shared<ButtonPage>();
    window.setRootPage(covered);
    kit::test::drainEvents();
    time.advance(kLook);
    auto over = std::make_shared<ButtonPage>();
    kit::test::Pointer held(covered->button, QRectF(covered->button->rect()).center());
    ASSERT_TRUE(covered->button->isHighlighted());
    covered->presentPage(over, false);
    over->view();
    held.release();
    EXPECT_EQ(covered->taps, 0);
    EXPECT_EQ(over->taps, 0);
    EXPECT_FALSE(covered->button->isHighlighted());
    time.advance(kLook);
    kit::test::tapCenter(over->button);
    EXPECT_EQ(over->taps, 1);
}

// A click that closes what lies over the page (a pop-up's close button) ends its gesture there:
// the second click of a double click on it selects nothing on the page uncovered.
TEST_F(InputFenceTest, TheSecondClickOnAClosingOverlayActsOnNothingBeneath)
{
    auto list = std::make_shared<FenceListPage>();
    window.setRootPage(list);
    kit::Window overlay(&window);
    auto closing = std::make_shared<ButtonPage>([&] { overlay.hide(); });
    overlay.setRootPage(closing);
    overlay.makeKeyAndVisible();
    kit::test::drainEvents();
    ASSERT_TRUE(overlay.isVisible());
    time.advance(kLook);

    kit::test::tapCenter(closing->button);
    ASSERT_FALSE(overlay.isVisible());
    kit::test::secondClickCenter(list->view());
    EXPECT_EQ(list->selected, 0) << "the click was meant for the overlay";
    time.advance(kLook);
    kit::test::tapCenter(list->view());
    EXPECT_EQ(list->selected, 1) << "a click of its own";
}

// A page on its way in or out takes no pointer input, and a press made before a page stood
// never acts on it, even released after.
TEST_F(InputFenceTest, APageInTransitionTakesNoPointerInput)
{
    kit::test::AnimationFactor animated(1.0);
    auto first = std::make_shared<ButtonPage>();
    auto nav = std::make_shared<kit::NavigationController>(first);
    window.setRootPage(nav);
    kit::test::drainEvents();
    time.advance(kLook);

    // Coming in: a tap anywhere on it (its grab bar, where the list showed another card) does
    // nothing; nor does one on the page going under.
    auto second = std::make_shared<ButtonPage>();
    nav->pushPage(second, true);
    for (int step = 0; step < 3; ++step) {
        kit::test::tapCenter(second->button);
        kit::test::tapCenter(first->button);
        time.advance(0.1);
    }
    EXPECT_EQ(second->taps, 0) << "it is on its way in";
    EXPECT_EQ(first->taps, 0) << "it is on its way out";
    kit::test::Pointer early(second->button, QRectF(second->button->rect()).center()); // pressed while it slides
    time.advance(kit::Page::kTransitionDuration);
    early.release();
    EXPECT_EQ(second->taps, 0) << "pressed before the page stood";
    time.advance(kLook);
    kit::test::tapCenter(second->button);
    EXPECT_EQ(second->taps, 1);

    // Going out, the page leaving takes nothing, nor does the one coming back.
    nav->popPage(true); // the second page slides out to the right, over the first
    time.advance(kit::Page::kTransitionDuration / 10);
    ASSERT_TRUE(second->button->isVisible());
    kit::test::tapCenter(second->button);
    kit::test::tapCenter(first->button);
    EXPECT_EQ(second->taps, 1) << "it is on its way out";
    EXPECT_EQ(first->taps, 0) << "it is on its way in";

    time.advance(kit::Page::kTransitionDuration + kLook);
    kit::test::tapCenter(first->button);
    EXPECT_EQ(first->taps, 1);
    // Pushed again, the page takes input again.
    nav->pushPage(second, false);
    time.advance(kLook);
    kit::test::tapCenter(second->button);
    EXPECT_EQ(second->taps, 2);
}

// What replaced the page a click was meant for (its answer came 0.2 s later, or the click itself
// closed what it was on): the second click of a double click at its place, a little slower than
// a double click, acts on nothing; so does a click elsewhere before the new page has stood a
// quarter second. A click elsewhere once it has, or at the same place once the double click is
// over, acts: the merchant sees what he clicks. Clicks come as the window system sends them.
TEST_F(InputFenceTest, ASecondClickActsOnNothingThatReplacedItsPageAndADeliberateOneActsOnceItStood)
{
    kit::test::AnimationFactor animated(1.0);
    constexpr double kAnswer = 0.2; // a request's answer after the first click
    struct Scene {
        QPointF first;                 // where the first click goes, in the window
        std::function<void()> answer;  // what comes kAnswer after it (none: at once)
        std::function<int()> acted;    // taps on what came
        double stands = 0;             // when what came stands, after the first click
    };
    // Kept alive through each case.
    std::vector<std::shared_ptr<void>> keep;
    std::unique_ptr<kit::Window> overlay;
    const auto centerOf = [this](QWidget *w) { return QPointF(w->mapTo(&window, w->rect().center())); };
    const std::function<Scene(InputFenceTest &)> scenes[] = {
        // logout 确定 → the login page → its 登录
        [&](InputFenceTest &t) {
            auto login = wholePage();
            auto confirm = wholePage([&t, login] { kit::Scheduler::main()->after(kAnswer, [&t, login] { t.window.setRootPage(login); }); });
            keep = {confirm, login};
            t.window.setRootPage(confirm);
            return Scene{{160, 300}, {}, [login] { return login->taps; }, kAnswer};
        },
        // 登录 → the main page pushed → a bid
        [&](InputFenceTest &t) {
            auto main = std::make_shared<FenceListPage>();
            auto opener = std::make_shared<std::weak_ptr<kit::NavigationController>>();
            auto form = wholePage([main, opener] {
                kit::Scheduler::main()->after(kAnswer, [main, opener] {
                    if (auto nc = opener->lock()) nc->pushPage(main, true);
                });
            });
            auto nav = std::make_shared<kit::NavigationController>(form);
            *opener = nav;
            keep = {form, nav, main};
            t.window.setRootPage(nav);
            return Scene{{160, 300}, {}, [main] { return main->selected; }, kAnswer + kit::Page::kTransitionDuration};
        },
        // the pop-up's × → the list beneath
        [&](InputFenceTest &t) {
            auto list = std::make_shared<FenceListPage>();
            overlay = std::make_unique<kit::Window>(&t.window);
            kit::Window *over = overlay.get();
            auto card = wholePage([over] { over->hide(); });
            keep = {list, card};
            t.window.setRootPage(list);
            over->setRootPage(card);
            over->makeKeyAndVisible();
            return Scene{{160, 300}, {}, [list] { return list->selected; }, 0};
        },
        // a dialog's 确定 → the page beneath
        [&](InputFenceTest &t) {
            auto page = wholePage();
            keep = {page};
            t.window.setRootPage(page);
            auto *dialog = new kit::DialogView("退出", "确定退出吗？", {"取消", "确定"}, 1, Qt::AlignHCenter, &t.window);
            dialog->show();
            return Scene{centerOf(dialog->button(1)), {}, [page] { return page->taps; }, 0};
        },
    };
    const QPointF elsewhere(60, 200); // far from every first click, on what came
    for (size_t i = 0; i < std::size(scenes); ++i) {
        for (double gap : {0.41, 0.49, 0.7}) {
            SCOPED_TRACE(testing::Message() << "scene " << i << ", the second click " << gap << " s after the first");
            Scene scene = scenes[i](*this);
            kit::test::drainEvents();
            time.advance(kLook);
            kit::test::windowClick(&window, scene.first);
            time.advance(gap);
            kit::test::windowClick(&window, scene.first);
            EXPECT_EQ(scene.acted(), 0) << "the second click of a double click";
            time.advance(std::max(scene.stands + kit::InputFence::kSettleSeconds, kit::InputFence::kGestureSeconds) + 0.01 - gap);
            kit::test::windowClick(&window, scene.first);
            EXPECT_EQ(scene.acted(), 1) << "a click of its own at the same place";
            overlay.reset();
            window.setRootPage(nullptr);
            keep.clear();
        }
        SCOPED_TRACE(testing::Message() << "scene " << i << ", a click elsewhere");
        Scene scene = scenes[i](*this);
        kit::test::drainEvents();
        time.advance(kLook);
        kit::test::windowClick(&window, scene.first);
        time.advance(scene.stands + kit::InputFence::kSettleSeconds - 0.05);
        kit::test::windowClick(&window, elsewhere);
        EXPECT_EQ(scene.acted(), 0) << "before the page stood a quarter second";
        time.advance(0.1);
        kit::test::windowClick(&window, elsewhere);
        EXPECT_EQ(scene.acted(), 1) << "once it has";
        overlay.reset();
        window.setRootPage(nullptr);
        keep.clear();
    }
}

// A bid's detail opened by a click on its row: the merchant's click on the detail's grab bar or
// its back arrow acts as soon as the page has slid in and stood a quarter second; what came by
// itself (a new bid's card) holds his clicks half a second.
TEST_F(InputFenceTest, APageTheMerchantOpenedTakesHisClickAQuarterSecondAfterItStands)
{
    kit::test::AnimationFactor animated(1.0);
    const double stands = kit::Page::kTransitionDuration + kit::InputFence::kSettleSeconds;
    for (double at : {0.2, stands - 0.05, stands + 0.05, 0.8}) {
        SCOPED_TRACE(testing::Message() << "the click " << at << " s after the one that opened the page");
        auto detail = std::make_shared<ButtonPage>(std::function<void()>{}, QRect(200, 500, 175, 60));
        auto list = std::make_shared<FenceListPage>();
        auto nav = std::make_shared<kit::NavigationController>(list);
        window.setRootPage(nav);
        kit::test::drainEvents();
        time.advance(kLook);
        kit::test::windowClick(list->table, {150, 150});
        nav->pushPage(detail, true); // as the row's selection does
        time.advance(at);
        kit::test::windowClick(detail->button);
        EXPECT_EQ(detail->taps, at > stands ? 1 : 0);
        window.setRootPage(nullptr);
    }
    for (const auto &[coming, settle] : {std::pair{kit::InputFence::Coming::Asked, kit::InputFence::kSettleSeconds},
                                         std::pair{kit::InputFence::Coming::ByItself, kit::InputFence::kUnaskedSettleSeconds}}) {
        SCOPED_TRACE(coming == kit::InputFence::Coming::Asked ? "a card asked for" : "a card that came by itself");
        auto page = wholePage();
        window.setRootPage(page);
        kit::test::drainEvents();
        time.advance(kLook);
        kit::InputFence::shared()->pageChanging(nullptr, page->view(), coming);
        time.advance(settle - 0.05);
        kit::test::windowClick(page->button);
        EXPECT_EQ(page->taps, 0);
        time.advance(0.1);
        kit::test::windowClick(page->button);
        EXPECT_EQ(page->taps, 1);
        window.setRootPage(nullptr);
    }
}

// What lies above a change and stays as it is (a new bid's card while a page slides in beneath
// it, or a dialog beneath it closes) keeps taking presses at once; what a change uncovers (the
// card, once a dialog over it closed) waits for the merchant to see it.
TEST_F(InputFenceTest, WhatStaysAboveAChangeKeepsTakingPresses)
{
    kit::test::AnimationFactor animated(1.0);
    auto nav = std::make_shared<kit::NavigationController>(wholePage());
    window.setRootPage(nav);
    auto *beneath = new kit::DialogView("提示", "是否现在设置？", {"暂不设置", "去设置"}, 1, Qt::AlignHCenter, &window);
    beneath->show();
    kit::Window over(&window);
    auto card = std::make_shared<ButtonPage>();
    over.setRootPage(card);
    over.makeKeyAndVisible(); // over the dialog
    kit::test::drainEvents();
    time.advance(kLook);

    nav->pushPage(wholePage(), true);
    time.advance(0.1);
    kit::test::windowClick(card->button);
    EXPECT_EQ(card->taps, 1) << "a page slides in beneath the card";

    time.advance(kLook);
    beneath->choose(0);
    time.advance(0.1);
    kit::test::windowClick(card->button, {20, 20});
    EXPECT_EQ(card->taps, 2) << "a dialog beneath it closed";

    time.advance(kLook);
    auto *above = new kit::DialogView("抢单失败", "您的余额不足", {"确定"}, 0, Qt::AlignHCenter, &window);
    above->show();
    time.advance(kLook);
    above->choose(0);
    time.advance(0.1);
    kit::test::windowClick(card->button);
    EXPECT_EQ(card->taps, 2) << "a dialog over it closed";
    time.advance(kit::InputFence::kSettleSeconds);
    kit::test::windowClick(card->button, {20, 20});
    EXPECT_EQ(card->taps, 3);
}

// A press held off is held off whole: it moves no keyboard focus either (Qt gives the focus to the
// widget pressed before that widget's filters see the press).
TEST_F(InputFenceTest, APressHeldOffMovesNoFocus)
{
    QApplication::setActiveWindow(&window);
    class FieldsPage : public kit::Page {
    public:
        QLineEdit *first = nullptr;
        QLineEdit *second = nullptr;

    protected:
        void viewDidLoad() override
        {
            first = new QLineEdit(view());
            first->setGeometry(20, 100, 300, 40);
            second = new QLineEdit(view());
            second->setGeometry(20, 300, 300, 40);
        }
    };
    auto page = std::make_shared<FieldsPage>();
    window.setRootPage(page);
    kit::test::drainEvents();
    page->first->setFocus(Qt::OtherFocusReason);
    time.advance(kLook);
    ASSERT_EQ(QApplication::focusWidget(), page->first);

    auto *dialog = new kit::DialogView("提示", "已保存", {"好"}, 0, Qt::AlignHCenter, &window);
    dialog->show();
    time.advance(kLook);
    kit::test::windowClick(dialog->button(0)); // closes it; the focus goes back to the first field
    ASSERT_EQ(QApplication::focusWidget(), page->first);
    time.advance(0.1);
    kit::test::windowClick(page->second);
    EXPECT_EQ(QApplication::focusWidget(), page->first) << "a press held off";
    time.advance(kit::InputFence::kSettleSeconds);
    kit::test::windowClick(page->second);
    EXPECT_EQ(QApplication::focusWidget(), page->second);
}

// The time between the two clicks is the merchant's, as the window system stamped it on them,
// not the app's, which may get to the second press late (busy drawing what the first opened).
TEST_F(InputFenceTest, TheTimeBetweenTwoClicksIsTheirStampedTime)
{
    auto list = std::make_shared<FenceListPage>();
    window.setRootPage(list);
    kit::Window overlay(&window);
    auto card = wholePage([&] { overlay.hide(); });
    overlay.setRootPage(card);
    kit::test::drainEvents();
    const QPointF at(160, 300);
    for (const auto &[apart, selects] : {std::pair{700, 0}, std::pair{800, 1}}) {
        SCOPED_TRACE(apart);
        overlay.makeKeyAndVisible();
        time.advance(kLook);
        const int before = list->selected;
        kit::test::windowClick(&window, at);
        ASSERT_FALSE(overlay.isVisible());
        time.advance(0.9); // the app got to the second press 0.9 s after the first
        kit::test::windowClick(&window, at, apart - 900);
        EXPECT_EQ(list->selected - before, selects);
    }
}

// The merchant's times: what came holds his presses from the first frame that showed it, and a
// press counts from when he made it, by the window system's stamp. A busy app (stopped for
// 0.6 s, time.clock->advance) that gets to a press late, or draws what came late, holds it all
// the same; a click made once he has seen what came acts.
TEST_F(InputFenceTest, AHoldCountsFromTheFrameThatShowedWhatCameAndAPressFromWhenItWasMade)
{
    auto page = wholePage();
    window.setRootPage(page);
    kit::test::drainEvents();
    time.advance(kLook);
    kit::test::windowClick(page->button); // the app keeps up: its stamps tell how late it is
    ASSERT_EQ(page->taps, 1);
    time.advance(kLook);
    const QPointF aim = QRectF(page->button->rect()).center();

    // A card comes by itself and is drawn; 0.05 s later the app stops, and meanwhile the
    // merchant clicks where he aimed before, 0.3 s after the card showed.
    kit::InputFence::shared()->pageChanging(nullptr, page->view(), kit::InputFence::Coming::ByItself);
    time.advance(0.05);
    time.clock->advance(0.6);
    kit::test::windowClick(page->button, aim, -350);
    EXPECT_EQ(page->taps, 1) << "made 0.3 s after the card showed, handled 0.65 s after";
    time.advance(1.2 - 0.65);
    kit::test::windowClick(page->button, aim);
    EXPECT_EQ(page->taps, 2) << "1.2 s after it showed";

    // The main page comes after a sign-in, and the app stops before drawing it.
    time.advance(kLook);
    auto main = wholePage();
    window.setRootPage(main);
    time.clock->advance(0.6);
    kit::test::windowClick(main->button, aim, -100);
    EXPECT_EQ(main->taps, 0) << "made before it was drawn";
    time.advance(kit::InputFence::kSettleSeconds - 0.05); // drawn at once, then looked at
    kit::test::windowClick(main->button, aim);
    EXPECT_EQ(main->taps, 0) << "not a quarter second after it was drawn";
    time.advance(0.1);
    kit::test::windowClick(main->button, aim);
    EXPECT_EQ(main->taps, 1);
}

// The first press of a run is judged as any other. No input has come yet when a card is drawn;
// 0.05 s later the app stops for 0.6 s, and meanwhile the merchant clicks 0.1 s after the card
// showed: the window system's time, read as the card was drawn, puts the press where he made it,
// and it is held. A press made 1.2 s after the card, handled as late, acts.
TEST_F(InputFenceTest, TheFirstPressOfARunCountsFromWhenItWasMade)
{
    auto page = wholePage();
    window.setRootPage(page);
    kit::test::drainEvents();
    time.advance(kLook);
    const QPointF aim = QRectF(page->button->rect()).center();

    kit::InputFence::shared()->pageChanging(nullptr, page->view(), kit::InputFence::Coming::ByItself);
    time.advance(0.05);
    time.clock->advance(0.6);
    kit::test::windowClick(page->button, aim, -550);
    EXPECT_EQ(page->taps, 0) << "made 0.1 s after the card showed, handled 0.65 s after";
    time.clock->advance(1.2);
    kit::test::windowClick(page->button, aim, -650);
    EXPECT_EQ(page->taps, 1) << "made 1.2 s after the card showed, handled 1.85 s after";
}

// A key that acts as a click would (Return, Enter or Space on a control) obeys the holds a click
// obeys, by its stamp: typed before the merchant could see the card that came, it acts on nothing,
// though the app gets to it only after the card has stood; typed once he has seen it, it acts.
// Keys that type go to the field that has the focus at once, Space included; Return there, which
// sends its form, is held.
TEST_F(InputFenceTest, AKeyActsOnACardNoSoonerThanAClickWould)
{
    QApplication::setActiveWindow(&window);
    auto page = std::make_shared<ButtonPage>();
    window.setRootPage(page);
    auto *field = new QLineEdit(page->view());
    field->setGeometry(20, 100, 300, 40);
    field->show();
    int sent = 0;
    QObject::connect(field, &QLineEdit::returnPressed, [&] { ++sent; });
    kit::Window over(&window);
    over.resize(375, 90); // a card along the bottom, clear of the field
    over.move(0, 560);
    auto card = std::make_shared<ButtonPage>(std::function<void()>(), QRect(40, 10, 240, 60));
    over.setRootPage(card);
    kit::test::drainEvents();
    time.advance(kLook);
    for (const auto &[key, text] : {std::pair{int(Qt::Key_Return), "\r"}, std::pair{int(Qt::Key_Enter), "\r"},
                                    std::pair{int(Qt::Key_Space), " "}}) {
        SCOPED_TRACE(text);
        over.show();
        kit::InputFence::shared()->pageChanging(nullptr, card->view(), kit::InputFence::Coming::ByItself);
        card->button->setFocus();
        const int before = card->taps;
        time.advance(0.05);
        time.clock->advance(0.6);
        kit::test::windowKey(&window, key, QString::fromLatin1(text), -550);
        EXPECT_EQ(card->taps, before) << "typed 0.1 s after the card showed, handled 0.65 s after";
        time.advance(0.5);
        kit::test::windowKey(&window, key, QString::fromLatin1(text));
        EXPECT_EQ(card->taps, before + 1) << "typed 1.15 s after it showed";
        over.hide();
        time.advance(kLook);
    }

    field->setFocus();
    field->clear();
    kit::InputFence::shared()->pageChanging(nullptr, page->view(), kit::InputFence::Coming::ByItself);
    time.advance(0.1);
    for (const auto &[key, text] : {std::pair{int(Qt::Key_A), "a"}, std::pair{int(Qt::Key_Space), " "},
                                    std::pair{int(Qt::Key_Return), "\r"}})
        kit::test::windowKey(&window, key, QString::fromLatin1(text));
    EXPECT_EQ(field->text(), "a ");
    EXPECT_EQ(sent, 0);
    time.advance(kLook);
    kit::test::windowKey(&window, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(sent, 1);
}

// Text keys are text: Return typed into a text of many lines makes a new line however soon after a
// card came, as Space typed into any text is a blank. And a key held off whose release went to
// another program (the focus left before it) takes nothing of that key's next press with it: a
// button pressed by Space is let go by its release and clicked.
TEST_F(InputFenceTest, TextKeysAreTextAndAKeyHeldOffLeavesTheNextPressOfItWhole)
{
    QApplication::setActiveWindow(&window);
    auto page = wholePage();
    window.setRootPage(page);
    auto *text = new QPlainTextEdit(page->view());
    text->setGeometry(20, 100, 300, 120);
    text->show();
    auto *button = new QPushButton(QStringLiteral("确定"), page->view());
    button->setGeometry(20, 240, 300, 40);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    kit::test::drainEvents();
    time.advance(kLook);

    text->setFocus();
    kit::InputFence::shared()->pageChanging(nullptr, page->view(), kit::InputFence::Coming::ByItself);
    time.advance(0.1);
    for (const auto &[key, typed] : {std::pair{int(Qt::Key_A), "a"}, std::pair{int(Qt::Key_Return), "\r"},
                                     std::pair{int(Qt::Key_Space), " "}})
        kit::test::windowKey(&window, key, QString::fromLatin1(typed));
    EXPECT_EQ(text->toPlainText(), "a\n ");

    button->setFocus();
    time.advance(kLook);
    kit::InputFence::shared()->pageChanging(nullptr, page->view(), kit::InputFence::Coming::ByItself);
    time.advance(0.1);
    const auto key = [&](QEvent::Type type) {
        QKeyEvent e(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        e.setTimestamp(quint64(kit::test::WindowPointer::stampNow()));
        QApplication::sendEvent(button, &e);
    };
    key(QEvent::KeyPress); // held off; its release goes to another program
    EXPECT_FALSE(button->isDown());
    time.advance(kLook);
    key(QEvent::KeyPress);
    key(QEvent::KeyRelease);
    EXPECT_FALSE(button->isDown()) << "let go by its release";
    EXPECT_EQ(clicks, 1);
}

// Back in the merchant's sight (here restored after it was minimised), the window takes his click
// at once on what he saw before he left; what came while it was away (a page, a card) holds his
// clicks half a second from when it shows, as a card that came by itself does.
TEST_F(InputFenceTest, BackInSightOnlyWhatCameWhileTheWindowWasAwayHoldsClicks)
{
    auto page = wholePage();
    window.setRootPage(page);
    kit::Window over(&window);
    auto card = std::make_shared<ButtonPage>(std::function<void()>(), QRect(40, 300, 240, 60));
    over.setRootPage(card);
    kit::test::drainEvents();
    time.advance(kLook);
    struct Case {
        const char *what;
        std::function<kit::Button *()> whileAway; // what changes; the button then in sight
        bool held;
    } cases[] = {
        {"nothing changed", [&] { return page->button; }, false},
        {"a page came", [&] {
             page = wholePage();
             window.setRootPage(page);
             return page->button;
         }, true},
        {"a card came by itself", [&] {
             over.makeKeyAndVisible();
             kit::InputFence::shared()->pageChanging(nullptr, card->view(), kit::InputFence::Coming::ByItself);
             return card->button;
         }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        window.showMinimized();
        kit::test::drainEvents();
        kit::Button *button = c.whileAway();
        time.advance(5);
        window.showNormal();
        kit::test::drainEvents();
        int taps = 0;
        const auto connection = QObject::connect(button, &kit::Control::touchUpInside, [&] { ++taps; });
        time.advance(0.1);
        kit::test::windowClick(button);
        EXPECT_EQ(taps, c.held ? 0 : 1) << "0.1 s after it came back";
        time.advance(kit::InputFence::kUnaskedSettleSeconds);
        kit::test::windowClick(button);
        EXPECT_EQ(taps, c.held ? 1 : 2) << "0.6 s after";
        QObject::disconnect(connection);
        over.hide();
        time.advance(kLook);
    }
}

// Each change keeps its own hold: a card that came by itself holds the merchant's clicks half a
// second even when something changes beneath it meanwhile (a reminder the page shows, a dialog
// there closing), though it lies above that change.
TEST_F(InputFenceTest, ACardThatCameByItselfKeepsItsHoldWhateverChangesBeneathIt)
{
    auto page = std::make_shared<ButtonPage>();
    window.setRootPage(page);
    kit::Window over(&window);
    auto card = std::make_shared<ButtonPage>();
    over.setRootPage(card);
    kit::test::drainEvents();
    time.advance(kLook);
    struct Case {
        const char *what;
        std::function<void()> beneath;
    } cases[] = {
        {"a dialog opens beneath it", [&] {
             (new kit::DialogView("提示", "是否现在设置？", {"暂不设置", "去设置"}, 1, Qt::AlignHCenter, page->view()))->show();
         }},
        {"a dialog beneath it closes", [&] { page->view()->findChild<kit::DialogView *>()->choose(0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int before = card->taps;
        over.makeKeyAndVisible();
        kit::InputFence::shared()->pageChanging(nullptr, card->view(), kit::InputFence::Coming::ByItself);
        time.advance(0.1);
        c.beneath();
        time.advance(0.1);
        kit::test::windowClick(card->button);
        EXPECT_EQ(card->taps, before) << "0.2 s after the card came";
        time.advance(kit::InputFence::kUnaskedSettleSeconds - 0.15);
        kit::test::windowClick(card->button);
        EXPECT_EQ(card->taps, before + 1);
        over.hide();
        time.advance(kLook);
    }
}

// A drag of a list, or of a paging view, that a page change takes away ends where the pointer
// was: no glide to the end of the list (no load-more started there), no page turned, nothing
// tapped.
TEST_F(InputFenceTest, ADragHeldAcrossAPageChangeEndsWithoutAGlide)
{
    kit::test::AnimationFactor animated(1.0);
    auto list = std::make_shared<FenceListPage>();
    window.setRootPage(list);
    kit::Window over(&window);
    over.setRootPage(std::make_shared<ButtonPage>());
    kit::test::drainEvents();
    time.advance(kLook);

    // A quick drag up, still held as the pop-up shows.
    kit::test::Pointer drag(list->table, {160, 400});
    for (int i = 0; i < 6; ++i) {
        time.advance(1.0 / 60);
        drag.moveBy({0, -40});
    }
    const double heldAt = list->table->contentOffset().y();
    ASSERT_GT(heldAt, 100);
    over.makeKeyAndVisible();
    time.advance(1.0 / 60);
    drag.release();
    time.advance(5);
    EXPECT_EQ(list->table->contentOffset().y(), heldAt) << "it stays where it was let go of";
    EXPECT_FALSE(list->table->isDecelerating());
    EXPECT_EQ(list->loads, 0);
    EXPECT_EQ(list->selected, 0);
    over.hide();

    // A paging view dragged most of a page goes back to the page it was on.
    time.advance(kLook);
    auto *pages = new kit::ScrollView(list->view());
    pages->setGeometry(0, 0, 375, 600);
    pages->setContentSize({4 * 375, 600});
    pages->setPagingEnabled(true);
    pages->setBounces(false);
    pages->show();
    kit::test::Pointer swipe(pages, {340, 300});
    for (int i = 0; i < 8; ++i) {
        time.advance(1.0 / 60);
        swipe.moveBy({-40, 0});
    }
    ASSERT_GT(pages->contentOffset().x(), 200);
    over.makeKeyAndVisible();
    swipe.release();
    time.advance(5);
    EXPECT_EQ(pages->contentOffset(), QPointF(0, 0));
}

// Keys typed while a page slides in wait for it to stand, and then reach it, in order: the first
// digits for a form whose field takes the focus. A key that acts (Escape) is held as a click is:
// typed before the page could be seen, it acts on neither page.
TEST_F(InputFenceTest, KeysTypedWhileAPageSlidesInReachItOnceItStands)
{
    kit::test::AnimationFactor animated(1.0);
    QApplication::setActiveWindow(&window);
    class FormPage : public kit::Page {
    public:
        // focusOnceShown: the field takes the focus only as the page appears (as the photo
        // picker's grid does), so that nothing on the page takes keys while it slides in.
        explicit FormPage(bool focusOnceShown = false) : focusOnceShown_(focusOnceShown) {}
        QLineEdit *field = nullptr;
        int escapes = 0;

    protected:
        void viewDidLoad() override
        {
            field = new QLineEdit(view());
            field->setGeometry(20, 100, 300, 40);
            field->installEventFilter(this);
            if (focusOnceShown_) field->setFocusPolicy(Qt::NoFocus);
        }
        void viewDidAppear(bool animated) override
        {
            Page::viewDidAppear(animated);
            field->setFocusPolicy(Qt::StrongFocus);
            field->setFocus(Qt::OtherFocusReason);
        }
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
                ++escapes;
                return true;
            }
            return false;
        }

    private:
        bool focusOnceShown_;
    };
    auto first = std::make_shared<FormPage>();
    auto nav = std::make_shared<kit::NavigationController>(first);
    window.setRootPage(nav);
    kit::test::drainEvents();
    time.advance(kLook);
    ASSERT_EQ(QApplication::focusWidget(), first->field);

    // As the window delivers keys: to the focused widget, else to the window itself.
    const auto type = [this](int key, const QString &text) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
            QKeyEvent e(type, key, Qt::NoModifier, text);
            QApplication::sendEvent(target, &e);
        }
    };
    auto second = std::make_shared<FormPage>(true);
    nav->pushPage(second, true);
    time.advance(0.1);
    type(Qt::Key_1, "1");
    time.advance(0.1);
    type(Qt::Key_3, "3");
    type(Qt::Key_Escape, QString());
    EXPECT_TRUE(second->field->text().isEmpty()) << "not before it stands";
    time.advance(kit::Page::kTransitionDuration);
    EXPECT_EQ(second->field->text(), "13");
    EXPECT_EQ(second->escapes, 0) << "a key that acts, typed before the page could be seen, acts nowhere";
    EXPECT_TRUE(first->field->text().isEmpty());
    EXPECT_EQ(first->escapes, 0);

    // Once it stands, keys go at once.
    type(Qt::Key_5, "5");
    EXPECT_EQ(second->field->text(), "135");

    // A page that comes up with the focus on its field (a form presented over this one) takes
    // what is typed as it comes.
    auto form = std::make_shared<FormPage>();
    second->presentPage(form, true);
    time.advance(0.1);
    ASSERT_EQ(QApplication::focusWidget(), form->field);
    type(Qt::Key_7, "7");
    EXPECT_EQ(form->field->text(), "7");
    time.advance(kit::Page::kTransitionDuration);
    EXPECT_EQ(form->field->text(), "7");
    EXPECT_EQ(second->field->text(), "135");
}

// The test clock draws what is due after a timer only while a change waits for the frame that
// shows it: a spinner turning through a long wait is not drawn at each of its turns (an advance
// of a day drew it a million times, and a test that waited a day never ended).
TEST_F(InputFenceTest, TimePassingDrawsAfterATimerOnlyWhatAChangeWaitsToShow)
{
    struct Spinner : kit::ActivityIndicator {
        int paints = 0;
        using kit::ActivityIndicator::ActivityIndicator;
        void paintEvent(QPaintEvent *event) override
        {
            ++paints;
            kit::ActivityIndicator::paintEvent(event);
        }
    };
    auto page = wholePage();
    window.setRootPage(page);
    auto *spinner = new Spinner(kit::ActivityIndicatorStyle::Gray, page->view());
    spinner->show();
    spinner->startAnimating();
    kit::test::drainEvents();
    time.advance(kLook);
    ASSERT_FALSE(kit::InputFence::shared()->awaitsFrame());

    spinner->paints = 0;
    time.advance(3600);
    EXPECT_LE(spinner->paints, 1) << "at most the frame due before the clock moved";

    // A change waits for its frame: the spinner's next turn draws it, and the wait ends.
    kit::InputFence::shared()->pageChanging(nullptr, page->view(), kit::InputFence::Coming::ByItself);
    spinner->paints = 0;
    time.scheduler->advance(0.1); // the clock moves by the timers alone
    EXPECT_FALSE(kit::InputFence::shared()->awaitsFrame());
    EXPECT_GE(spinner->paints, 1);

    // A change in a window that is never drawn (hidden before its first frame, or never shown)
    // waits for no frame: the spinner is not drawn after every timer meanwhile.
    kit::Window other;
    other.resize(375, 667);
    other.show();
    other.setRootPage(wholePage());
    other.hide();
    kit::Window never;
    never.setRootPage(wholePage());
    EXPECT_FALSE(kit::InputFence::shared()->awaitsFrame());
    spinner->paints = 0;
    time.advance(3600);
    EXPECT_LE(spinner->paints, 1);
}

} // namespace
