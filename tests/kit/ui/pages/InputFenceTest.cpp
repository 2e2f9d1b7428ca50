#include "PageTestSupport.h"

#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/table/TableView.h"
#include "kit/ui/views/Button.h"

#include "../UiTestSupport.h"
#include "support/AnimationFactor.h"
#include "support/ManualTime.h"
#include "support/ProcessEvents.h"

#include <gtest/gtest.h>

// One gesture acts on one page: what the gesture brings after the page it was made on changed
// (the second click of a double click, the release of a press held across the change) acts on
// neither page, and a page sliding away takes no input. Taps are delivered as the window
// delivers them (kit::test::Pointer).

namespace {

// A page with one button over its middle; `onTap` runs on each tap of it.
class ButtonPage : public kit::Page {
public:
    explicit ButtonPage(std::function<void()> onTap = {}) : onTap_(std::move(onTap)) {}

    kit::Button *button = nullptr;
    int taps = 0;

protected:
    void viewDidLoad() override
    {
        button = new kit::Button(view());
        button->setTitle(QStringLiteral("提交"));
        button->setGeometry(40, 200, 240, 60);
        button->show();
        connect(button, &kit::Control::touchUpInside, this, [this] {
            ++taps;
            if (onTap_) onTap_();
        });
    }

private:
    std::function<void()> onTap_;
};

// A page whose table's rows are all under that button's place; it counts the rows selected.
class FenceListPage : public kit::Page, public kit::TableDataSource, public kit::TableDelegate {
public:
    int selected = 0;

protected:
    void viewDidLoad() override
    {
        auto *table = new kit::TableView(view());
        table->setRowHeight(100);
        table->registerCell<kit::TableViewCell>(QStringLiteral("row"));
        table->setDataSource(this);
        table->setDelegate(this);
        table->setGeometry(0, 0, 375, 600);
        table->reloadData();
        table->show();
    }
    int numberOfRows(kit::TableView *, int) override { return 6; }
    kit::TableViewCell *cellForRow(kit::TableView *table, const kit::IndexPath &p) override
    {
        return table->dequeueReusableCell(QStringLiteral("row"), p);
    }
    void didSelectRow(kit::TableView *, const kit::IndexPath &) override { ++selected; }
};

struct InputFenceTest : ::testing::Test {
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

    kit::test::tapCenter(first->button); // the first click opens a page
    ASSERT_EQ(nav->pages().size(), 2);
    auto *opened = static_cast<ButtonPage *>(nav->topPage());
    opened->view(); // its button stands where the first page's stood
    kit::test::secondClickCenter(opened->button);
    EXPECT_EQ(nav->pages().size(), 2) << "one page for the double click";
    EXPECT_EQ(first->taps, 1);
    EXPECT_EQ(opened->taps, 0) << "the click was meant for the page before";
    EXPECT_FALSE(opened->button->isHighlighted());

    // A click of its own is a new gesture.
    kit::test::tapCenter(opened->button);
    EXPECT_EQ(opened->taps, 1);
    // So is the second click of a double click that changed nothing.
    kit::test::secondClickCenter(opened->button);
    EXPECT_EQ(opened->taps, 2);

    // Back, with a double click on the bar's back button: one page goes.
    nav->pushPage(std::make_shared<ButtonPage>(), false);
    ASSERT_EQ(nav->pages().size(), 3);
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
    kit::test::tapCenter(form->button);
    window.setRootPage(list);
    kit::test::secondClickCenter(list->view());
    EXPECT_EQ(list->selected, 0);
    kit::test::tapCenter(list->view());
    EXPECT_EQ(list->selected, 1) << "a click of its own";

    // A press held while a page comes over (an answer during the press): its release taps
    // nothing, on the page pressed nor on the page come over it, and the button is up again.
    auto covered = std::make_shared<ButtonPage>();
    window.setRootPage(covered);
    kit::test::drainEvents();
    auto over = std::make_shared<ButtonPage>();
    kit::test::Pointer held(covered->button, QRectF(covered->button->rect()).center());
    ASSERT_TRUE(covered->button->isHighlighted());
    covered->presentPage(over, false);
    over->view();
    held.release();
    EXPECT_EQ(covered->taps, 0);
    EXPECT_EQ(over->taps, 0);
    EXPECT_FALSE(covered->button->isHighlighted());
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

    kit::test::tapCenter(closing->button);
    ASSERT_FALSE(overlay.isVisible());
    kit::test::secondClickCenter(list->view());
    EXPECT_EQ(list->selected, 0) << "the click was meant for the overlay";
    kit::test::tapCenter(list->view());
    EXPECT_EQ(list->selected, 1) << "a click of its own";
}

TEST_F(InputFenceTest, APageSlidingAwayTakesNoInput)
{
    kit::test::ManualTime time;
    kit::test::AnimationFactor animated(1.0);
    auto first = std::make_shared<ButtonPage>();
    auto nav = std::make_shared<kit::NavigationController>(first);
    window.setRootPage(nav);
    kit::test::drainEvents();
    auto second = std::make_shared<ButtonPage>();
    nav->pushPage(second, true);
    time.advance(kit::Page::kTransitionDuration);
    nav->popPage(true); // the second page slides out to the right, over the first
    time.advance(kit::Page::kTransitionDuration / 10);
    ASSERT_TRUE(second->button->isVisible());
    kit::test::tapCenter(second->button);
    EXPECT_EQ(second->taps, 0) << "it is on its way out";

    time.advance(kit::Page::kTransitionDuration);
    kit::test::tapCenter(first->button);
    EXPECT_EQ(first->taps, 1);
    // Pushed again, the page takes input again.
    nav->pushPage(second, false);
    kit::test::tapCenter(second->button);
    EXPECT_EQ(second->taps, 1);
}

} // namespace
