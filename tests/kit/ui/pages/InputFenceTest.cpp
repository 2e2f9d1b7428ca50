#include "PageTestSupport.h"

#include "kit/ui/dialogs/DialogView.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/table/RefreshControl.h"
#include "kit/ui/table/TableView.h"
#include "kit/ui/views/Button.h"

#include "../UiTestSupport.h"
#include "support/AnimationFactor.h"
#include "support/ManualTime.h"
#include "support/ProcessEvents.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

// A click acts on the page it was meant for: what the gesture brings after the page it was made
// on changed (the second click of a double click, the release of a press held across the change)
// acts on neither page; a page sliding in or out takes no pointer input; a page that took the
// place of the one under the pointer takes no press until the merchant has had time to see it
// (kit::InputFence::kSettleSeconds after it stood, kGestureSeconds after the click before); keys
// typed during a slide reach the page that arrives. Taps are delivered as the window delivers
// them (kit::test::Pointer); time moves by the manual clock.

namespace {

// Enough time to look at a page that just came.
constexpr double kLook = 1.0;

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

// A second click a little slower than a double click, on what replaced the page the first click
// was meant for (its answer came 0.2 s later, or the click itself closed what it was on), acts on
// nothing; a click once the new page has stood for a moment acts.
TEST_F(InputFenceTest, ASlowSecondClickActsOnNothingThatReplacedThePageItWasMeantFor)
{
    kit::test::AnimationFactor animated(1.0);
    constexpr double kAnswer = 0.2; // a request's answer after the first click
    struct Scene {
        std::function<void()> firstClick;
        std::function<void()> secondClick;
        std::function<int()> acted; // what the second click did
        double stands = 0;          // after the first click
    };
    struct Case {
        const char *what;
        std::function<Scene(InputFenceTest &)> make;
    };
    // Kept alive through each case.
    std::vector<std::shared_ptr<void>> keep;
    std::unique_ptr<kit::Window> overlay;
    const Case cases[] = {
        {"logout 确定 → the login page → its 登录",
         [&](InputFenceTest &t) {
             auto confirm = std::make_shared<ButtonPage>();
             auto login = std::make_shared<ButtonPage>();
             keep = {confirm, login};
             t.window.setRootPage(confirm);
             return Scene{[&t, confirm, login] {
                              kit::test::tapCenter(confirm->button);
                              kit::Scheduler::main()->after(kAnswer, [&t, login] { t.window.setRootPage(login); });
                          },
                          [login] { kit::test::tapCenter(login->button); }, [login] { return login->taps; }, kAnswer};
         }},
        {"登录 → the main page pushed → a bid",
         [&](InputFenceTest &t) {
             auto form = std::make_shared<ButtonPage>();
             auto nav = std::make_shared<kit::NavigationController>(form);
             auto main = std::make_shared<FenceListPage>();
             keep = {form, nav, main};
             t.window.setRootPage(nav);
             return Scene{[form, nav, main] {
                              kit::test::tapCenter(form->button);
                              kit::Scheduler::main()->after(kAnswer, [nav, main] { nav->pushPage(main, true); });
                          },
                          [main] { kit::test::tapCenter(main->table); }, [main] { return main->selected; },
                          kAnswer + kit::Page::kTransitionDuration};
         }},
        {"the pop-up's × → the list beneath",
         [&](InputFenceTest &t) {
             auto list = std::make_shared<FenceListPage>();
             overlay = std::make_unique<kit::Window>(&t.window);
             kit::Window *over = overlay.get();
             auto card = std::make_shared<ButtonPage>([over] { over->hide(); });
             keep = {list, card};
             t.window.setRootPage(list);
             over->setRootPage(card);
             over->makeKeyAndVisible();
             return Scene{[card] { kit::test::tapCenter(card->button); }, [list] { kit::test::tapCenter(list->table); },
                          [list] { return list->selected; }, 0};
         }},
        {"a dialog's 确定 → the page beneath",
         [&](InputFenceTest &t) {
             auto page = std::make_shared<ButtonPage>();
             keep = {page};
             t.window.setRootPage(page);
             auto *dialog = new kit::DialogView("退出", "确定退出吗？", {"取消", "确定"}, 1, Qt::AlignHCenter, &t.window);
             dialog->show();
             QPointer<kit::DialogView> d(dialog);
             return Scene{[d] { kit::test::tapCenter(d->button(1)); },
                          [page] { kit::test::tapCenter(page->button); }, [page] { return page->taps; }, 0};
         }},
        {"an answer opens a dialog under the pointer",
         [&](InputFenceTest &t) {
             auto page = std::make_shared<ButtonPage>();
             auto chosen = std::make_shared<int>(0);
             auto opened = std::make_shared<QPointer<kit::DialogView>>();
             keep = {page, chosen, opened};
             t.window.setRootPage(page);
             return Scene{[&t, page, chosen, opened] {
                              kit::test::tapCenter(page->button);
                              kit::Scheduler::main()->after(kAnswer, [&t, chosen, opened] {
                                  *opened = new kit::DialogView("提示", "绑定成功", {"好"}, 0, Qt::AlignHCenter, &t.window);
                                  (*opened)->setHandler([chosen](int) { ++*chosen; });
                                  (*opened)->show();
                              });
                          },
                          [opened] {
                              if (*opened) kit::test::tapCenter((*opened)->button(0));
                          },
                          [chosen] { return *chosen; }, kAnswer};
         }},
        {"a new bid's pop-up comes",
         [&](InputFenceTest &t) {
             auto page = std::make_shared<ButtonPage>();
             overlay = std::make_unique<kit::Window>(&t.window);
             kit::Window *over = overlay.get();
             auto card = std::make_shared<ButtonPage>();
             keep = {page, card};
             t.window.setRootPage(page);
             over->setRootPage(card);
             return Scene{[page, over] {
                              kit::test::tapCenter(page->button);
                              kit::Scheduler::main()->after(kAnswer, [over] { over->makeKeyAndVisible(); });
                          },
                          [card] { kit::test::tapCenter(card->button); }, [card] { return card->taps; }, kAnswer};
         }},
    };
    for (const Case &c : cases) {
        for (double gap : {0.41, 0.49, 0.7}) {
            SCOPED_TRACE(testing::Message() << c.what << ", the second click " << gap << " s after the first");
            Scene scene = c.make(*this);
            kit::test::drainEvents();
            time.advance(kLook);
            scene.firstClick();
            time.advance(gap);
            scene.secondClick();
            EXPECT_EQ(scene.acted(), 0);
            // The merchant has seen the new page: his click acts.
            time.advance(scene.stands + 0.8 - gap);
            scene.secondClick();
            EXPECT_EQ(scene.acted(), 1) << "a click 0.8 s after the page stood";
            overlay.reset();
            window.setRootPage(nullptr);
            keep.clear();
        }
    }
}

// The time between the two clicks is the merchant's, as the window system stamped it on them,
// not the app's, which may get to the second press late (busy drawing what the first opened).
TEST_F(InputFenceTest, TheTimeBetweenTwoClicksIsTheirStampedTime)
{
    auto list = std::make_shared<FenceListPage>();
    window.setRootPage(list);
    kit::Window overlay(&window);
    auto card = std::make_shared<ButtonPage>([&] { overlay.hide(); });
    overlay.setRootPage(card);
    kit::test::drainEvents();
    QWidget *close = card->view()->findChild<kit::Button *>();
    const auto click = [](QWidget *widget, quint64 stamp) {
        const QPointF at = QRectF(widget->rect()).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            e.setTimestamp(stamp);
            QApplication::sendEvent(widget, &e);
        }
    };
    quint64 first = 500000; // ms, on the window system's clock
    for (const auto &[apart, selects] : {std::pair{700, 0}, std::pair{800, 1}}) {
        SCOPED_TRACE(apart);
        overlay.makeKeyAndVisible();
        time.advance(kLook);
        first += 10000;
        const int before = list->selected;
        click(close, first);
        ASSERT_FALSE(overlay.isVisible());
        time.advance(0.8); // the app got to the second press 0.8 s after the first
        click(list->table, first + quint64(apart));
        EXPECT_EQ(list->selected - before, selects);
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

// Keys typed while a page slides in wait for it to stand, and then reach it, in order: Escape
// for the photo picker coming up, the first digits for a form whose field takes the focus.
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
    EXPECT_EQ(second->escapes, 1);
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

} // namespace
