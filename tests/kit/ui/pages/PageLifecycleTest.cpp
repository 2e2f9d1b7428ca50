/*
 * Checks the order in which pages get their load and appearance calls as a navigation controller,
 * presentations, window root changes and container pages move them on and off screen, reading the
 * shared log that RecordingPage writes. Scene builds a shown window over a named stack and then
 * empties the log, so each case sees only the calls its own action causes. PageLifecycle runs
 * every LifecycleCase in kCases through that path. The timing tests move a manual clock to check
 * that animated transitions end only when their slide ends. The remaining tests cover loading and
 * releasing views, page hooks, the presenter and presented tree, keyboard focus and refusing pages
 * that are already placed.
 */
#include "PageTestSupport.h"

#include "support/AnimationFactor.h"
#include "support/ManualTime.h"

#include "kit/ui/pages/PageHooks.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using kit::test::RecordingPage;

namespace {

// A window showing a navigation controller, and pages made by name on first use.
struct Scene {
    // Every page the scene makes writes here, so one list holds the order across all pages.
    QStringList log;
    std::unique_ptr<kit::Window> window = std::make_unique<kit::Window>();
    std::shared_ptr<kit::NavigationController> nav;
    // Pages are kept by name, so an action can refer to a page set up earlier, such as "B", just
    // by its name.
    QHash<QString, std::shared_ptr<RecordingPage>> pages;

    std::shared_ptr<RecordingPage> page(const QString &name)
    {
        // operator[] inserts an empty pointer for a name not seen before, and the next line fills
        // it; a name already used keeps its page, so page("A") in show() and page("A") in an
        // action are one object.
        auto &p = pages[name];
        if (!p) p = std::make_shared<RecordingPage>(name, &log);
        return p;
    }
    // nav over `names`, in a shown window; the log starts empty.
    void show(const QStringList &names)
    {
        // The root passed here is the same object the loop adds first, so setPages gets the whole
        // list with that page at the bottom.
        nav = std::make_shared<kit::NavigationController>(page(names.first()));
        QList<kit::PagePtr> stack;
        for (const auto &n : names) stack.append(page(n));
        // Not animated, so the setup never waits on a slide.
        nav->setPages(stack, false);
        window->setRootPage(nav);
        window->show();
        // Emptying the log after setup drops the load and appearance calls of the initial show, so
        // a case's expected list holds only what its action causes.
        log.clear();
    }
};

// Container pages: one forwards automatically to the child shown inside it, the other shows
// one child at a time and forwards by hand.
class TabPage : public RecordingPage {
public:
    using RecordingPage::RecordingPage;
    // Returning false stops automatic forwarding to the children, so the overrides below send
    // calls to the selected child only; in the manual forwarding case, X hears nothing when the
    // tab page leaves because Y is selected by then.
    bool automaticallyForwardsAppearance() const override { return false; }
    // With notify false only the index changes. With notify true, the leaving child and the
    // arriving child each get a begin call, their views swap, and then each gets an end call,
    // always animated; the case logs X.willDisappear(1), Y.willAppear(1), X.didDisappear(1),
    // Y.didAppear(1).
    void select(int index, bool notify)
    {
        const int old = selected_;
        selected_ = index;
        if (!notify) return;
        auto *leaving = childPages().at(old).get();
        auto *arriving = childPages().at(index).get();
        leaving->beginAppearanceTransition(false, true);
        arriving->beginAppearanceTransition(true, true);
        // The leaving child was on screen, so its view is loaded; view() on the arriving child
        // loads its view if needed.
        leaving->viewIfLoaded()->hide();
        arriving->view()->show();
        leaving->endAppearanceTransition();
        arriving->endAppearanceTransition();
    }

protected:
    // Each override calls the base first, so the tab page's own entry is logged before its
    // child's, as in T.willDisappear(0) followed by Y.willDisappear(0).
    void viewWillAppear(bool a) override
    {
        RecordingPage::viewWillAppear(a);
        // The selected child's transition begins with the tab page's own animated flag;
        // viewDidAppear sends the matching end.
        childPages().at(selected_)->beginAppearanceTransition(true, a);
    }
    void viewDidAppear(bool a) override
    {
        RecordingPage::viewDidAppear(a);
        childPages().at(selected_)->endAppearanceTransition();
    }
    void viewWillDisappear(bool a) override
    {
        RecordingPage::viewWillDisappear(a);
        childPages().at(selected_)->beginAppearanceTransition(false, a);
    }
    void viewDidDisappear(bool a) override
    {
        RecordingPage::viewDidDisappear(a);
        childPages().at(selected_)->endAppearanceTransition();
    }

private:
    // Index into childPages of the one child that gets forwarded calls; it is 0 until select
    // changes it.
    int selected_ = 0;
};

// Each case gives a stack to show, an action run on the shown scene, and the log the action must
// produce; name also names the instantiated test.
struct LifecycleCase {
    const char *name;
    QStringList stack; // shown before the action
    std::function<void(Scene &)> act;
    QStringList expected;
};

// Lets gtest print a failing parameter by its name instead of as raw bytes.
std::ostream &operator<<(std::ostream &os, const LifecycleCase &c) { return os << c.name; }

class PageLifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(PageLifecycle, CallsHooksInTheFixedOrder)
{
    Scene scene;
    const LifecycleCase &c = GetParam();
    scene.show(c.stack);
    c.act(scene);
    // Joining with " | " compares the whole order at once, so a failure prints both sequences in
    // full on one line.
    EXPECT_EQ(scene.log.join(" | ").toStdString(), c.expected.join(" | ").toStdString());
}

// The number in each entry is the animated flag. Where a page's view is not loaded yet,
// viewDidLoad comes first; after it, the leaving page's willDisappear comes before the arriving
// page's willAppear, and its didDisappear before the arriving page's didAppear.
// SetPagesKeepingTheTop expects an empty log because B stays on top and only the pages under it
// change.
const LifecycleCase kCases[] = {
    {"Push", {"A"}, [](Scene &s) { s.nav->pushPage(s.page("B"), true); },
     {"B.viewDidLoad", "A.willDisappear(1)", "B.willAppear(1)", "A.didDisappear(1)", "B.didAppear(1)"}},
    {"PushWithoutAnimation", {"A"}, [](Scene &s) { s.nav->pushPage(s.page("B"), false); },
     {"B.viewDidLoad", "A.willDisappear(0)", "B.willAppear(0)", "A.didDisappear(0)", "B.didAppear(0)"}},
    {"Pop", {"A", "B"}, [](Scene &s) { s.nav->popPage(true); },
     {"A.viewDidLoad", "B.willDisappear(1)", "A.willAppear(1)", "B.didDisappear(1)", "A.didAppear(1)"}},
    {"PopToRootSkipsTheMiddle", {"A", "B", "C"}, [](Scene &s) { s.nav->popToRootPage(false); },
     {"A.viewDidLoad", "C.willDisappear(0)", "A.willAppear(0)", "C.didDisappear(0)", "A.didAppear(0)"}},
    {"SetPagesWithANewTop", {"A", "B"}, [](Scene &s) { s.nav->setPages({s.page("A"), s.page("C")}, true); },
     {"C.viewDidLoad", "B.willDisappear(1)", "C.willAppear(1)", "B.didDisappear(1)", "C.didAppear(1)"}},
    {"SetPagesKeepingTheTop", {"A", "B"}, [](Scene &s) { s.nav->setPages({s.page("C"), s.page("B")}, true); }, {}},
    {"Present", {"A"}, [](Scene &s) { s.page("A")->presentPage(s.page("M"), true); },
     {"M.viewDidLoad", "A.willDisappear(1)", "M.willAppear(1)", "A.didDisappear(1)", "M.didAppear(1)"}},
    {"Dismiss", {"A"},
     [](Scene &s) {
         // Presenting without animation and then emptying the log leaves only the dismissal's
         // calls; A was loaded by show, so no viewDidLoad appears.
         s.page("A")->presentPage(s.page("M"), false);
         s.log.clear();
         s.page("M")->dismissPage(true);
     },
     {"M.willDisappear(1)", "A.willAppear(1)", "M.didDisappear(1)", "A.didAppear(1)"}},
    {"DismissFromThePresenterDropsTheWholeChain", {"A"},
     [](Scene &s) {
         // Two presentations deep, dismissing from A removes both M and N; only N, the page on
         // screen, gets disappearance calls, and M gets none.
         s.page("A")->presentPage(s.page("M"), false);
         s.page("M")->presentPage(s.page("N"), false);
         s.log.clear();
         s.page("A")->dismissPage(false);
     },
     {"N.willDisappear(0)", "A.willAppear(0)", "N.didDisappear(0)", "A.didAppear(0)"}},
    {"RootReplacement", {"A"}, [](Scene &s) { s.window->setRootPage(s.page("R")); },
     {"R.viewDidLoad", "A.willDisappear(0)", "R.willAppear(0)", "A.didDisappear(0)", "R.didAppear(0)"}},
    {"RootReplacementWhilePresenting", {"A"},
     [](Scene &s) {
         // The root is replaced while M covers A, so the presented M, being what is on screen, is
         // the page that disappears.
         s.page("A")->presentPage(s.page("M"), false);
         s.log.clear();
         s.window->setRootPage(s.page("R"));
     },
     {"R.viewDidLoad", "M.willDisappear(0)", "R.willAppear(0)", "M.didDisappear(0)", "R.didAppear(0)"}},
    {"WindowHiddenAndShown", {"A"},
     [](Scene &s) {
         // Hiding the window sends the disappearance pair to the page on screen, and showing it
         // again sends the appearance pair, both unanimated.
         s.window->hide();
         s.window->show();
     },
     {"A.willDisappear(0)", "A.didDisappear(0)", "A.willAppear(0)", "A.didAppear(0)"}},
    {"AutomaticForwardingReachesVisibleChildren", {"A"},
     [](Scene &s) {
         // P's view is loaded and the children's views are placed inside it before the log is
         // emptied, so no viewDidLoad shows; C2's view is hidden, and only C1, whose view is
         // visible, gets P's forwarded calls.
         auto parent = s.page("P");
         for (const char *name : {"C1", "C2"}) {
             parent->addChildPage(s.page(name));
             s.page(name)->view()->setParent(parent->view());
         }
         s.page("C2")->view()->hide();
         s.log.clear();
         s.nav->pushPage(parent, false);
     },
     {"A.willDisappear(0)", "P.willAppear(0)", "C1.willAppear(0)", "A.didDisappear(0)", "P.didAppear(0)",
      "C1.didAppear(0)"}},
    {"ManualForwardingReachesOnlyTheSelectedChild", {"A"},
     [](Scene &s) {
         // The tab page is made directly instead of through s.page, so the scene's table does not
         // hold it; it still logs into s.log.
         auto tab = std::make_shared<TabPage>("T", &s.log);
         for (const char *name : {"X", "Y"}) {
             tab->addChildPage(s.page(name));
             s.page(name)->view()->setParent(tab->view());
         }
         s.nav->pushPage(tab, false);
         s.log.clear();
         // Selecting Y while the tab page is on screen swaps X for Y with notifications, before B
         // is pushed.
         tab->select(1, true);
         s.nav->pushPage(s.page("B"), false); // only Y hears that the tab page leaves
     },
     {"X.willDisappear(1)", "Y.willAppear(1)", "X.didDisappear(1)", "Y.didAppear(1)", "B.viewDidLoad",
      "T.willDisappear(0)", "Y.willDisappear(0)", "B.willAppear(0)", "T.didDisappear(0)", "Y.didDisappear(0)",
      "B.didAppear(0)"}},
};

// The last argument names each instantiated test after its case, as in
// Transitions/PageLifecycle.CallsHooksInTheFixedOrder/Push.
INSTANTIATE_TEST_SUITE_P(Transitions, PageLifecycle, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PageLifecycleTiming, AnimatedTransitionsEndWhenTheirSlideEnds)
{
    kit::test::ManualTime time;
    // With the factor at 1.0, the test expects an animated push to take kTransitionDuration of
    // manual time.
    kit::test::AnimationFactor animated(1.0);
    Scene scene;
    scene.show({"A"});

    scene.nav->pushPage(scene.page("B"), true);
    EXPECT_EQ(scene.log, (QStringList{"B.viewDidLoad", "A.willDisappear(1)", "B.willAppear(1)"}));
    // At 0.05 short of the duration, the log still holds only the three begin entries; the next
    // 0.05 ends the slide, and the two did calls arrive.
    time.advance(kit::Page::kTransitionDuration - 0.05);
    EXPECT_EQ(scene.log.size(), 3);
    time.advance(0.05);
    EXPECT_EQ(scene.log.mid(3), (QStringList{"A.didDisappear(1)", "B.didAppear(1)"}));

    // A change during a slide first ends the slide.
    scene.log.clear();
    // The push comes while the pop is still sliding, so the pop's did calls are sent at once
    // before the push begins, and the push then waits on the clock.
    scene.nav->popPage(true);
    scene.nav->pushPage(scene.page("C"), true);
    EXPECT_EQ(scene.log, (QStringList{"B.willDisappear(1)", "A.willAppear(1)", "B.didDisappear(1)", "A.didAppear(1)",
                                      "C.viewDidLoad", "A.willDisappear(1)", "C.willAppear(1)"}));
    // Moving the clock on by 1 ends the push's slide, so C.didAppear is the last entry.
    time.advance(1);
    EXPECT_EQ(scene.log.last(), "C.didAppear(1)");
}

TEST(PageLifecycleTiming, NothingIsSentWhileTheContainerIsOffScreen)
{
    Scene scene;
    // The window is never shown before the push and presentation, so they only load views and send
    // no appearance calls.
    scene.nav = std::make_shared<kit::NavigationController>(scene.page("A"));
    scene.window->setRootPage(scene.nav);
    scene.nav->pushPage(scene.page("B"), true);
    scene.page("B")->presentPage(scene.page("M"), true);
    EXPECT_EQ(scene.log, (QStringList{"A.viewDidLoad", "B.viewDidLoad", "M.viewDidLoad"}));
    scene.log.clear();
    scene.window->show(); // what is on top appears
    // Only M, the page on top, appears; A and B lie under it and get nothing.
    EXPECT_EQ(scene.log, (QStringList{"M.willAppear(0)", "M.didAppear(0)"}));
}

// A page that covers itself on its first appearance, as a root that pushes its real content.
class CoveringPage : public RecordingPage {
public:
    // cover is the page to push the first time this page is about to appear.
    CoveringPage(QStringList *log, kit::PagePtr cover) : RecordingPage(QStringLiteral("A"), log), cover_(std::move(cover)) {}

protected:
    void viewWillAppear(bool a) override
    {
        RecordingPage::viewWillAppear(a);
        // Exchanging with nullptr means only the first viewWillAppear pushes; later appearances
        // find cover_ empty and push nothing.
        if (auto cover = std::exchange(cover_, nullptr)) navigationController()->pushPage(cover, false);
    }

private:
    kit::PagePtr cover_;
};

TEST(PageLifecycleTiming, APagePushedWhileTheContainerAppearsAppearsWithIt)
{
    Scene scene;
    auto a = std::make_shared<CoveringPage>(&scene.log, scene.page("B"));
    scene.nav = std::make_shared<kit::NavigationController>(a);
    scene.window->setRootPage(scene.nav);
    scene.log.clear();
    scene.window->show();
    // The covered page leaves at once; the pushed one appears and ends with the container.
    EXPECT_EQ(scene.log, (QStringList{"A.willAppear(0)", "B.viewDidLoad", "A.willDisappear(0)", "A.didDisappear(0)",
                                      "B.willAppear(0)", "B.didAppear(0)"}));
    // B ends up appeared and A ends up disappeared, although A's willAppear was never matched by a
    // didAppear.
    EXPECT_TRUE(scene.page("B")->isAppeared());
    EXPECT_EQ(a->appearance(), kit::PageAppearance::Disappeared);
}

TEST(PageView, LoadsOnceOnFirstUseAndDiesWithThePage)
{
    QStringList log;
    auto page = std::make_shared<RecordingPage>("A", &log);
    // view() loads the view on its first call and returns the same widget after that, and
    // viewDidLoad is logged only once.
    EXPECT_FALSE(page->isViewLoaded());
    QWidget *view = page->view();
    EXPECT_EQ(page->view(), view);
    EXPECT_EQ(log, QStringList{"A.viewDidLoad"});
    // The QPointer turns null when the widget is destroyed, so it can watch the view after the
    // page is gone.
    QPointer<QWidget> guard(view);
    page.reset();
    // The view is freed through deferred deletion, so it is gone only after the posted deletes
    // run.
    kit::test::runDeferredDeletes();
    EXPECT_TRUE(guard.isNull());
}

TEST(PageView, ClassNameIsTheDynamicTypeWithoutNamespaces)
{
    QStringList log;
    RecordingPage page("A", &log);
    // The name comes from the object's dynamic type, so a class in kit::test reports no namespace
    // prefix.
    EXPECT_EQ(page.pageClassName(), "RecordingPage");
    kit::NavigationController nav;
    EXPECT_EQ(nav.pageClassName(), "NavigationController");
}

TEST(PageHooks, RunAfterTheBaseDidAppearAndWillDisappearOfEveryPage)
{
    QStringList seen;
    // Quiet overrides both calls without calling the base, and the expected list has no "start Q"
    // or "end Q", so hooks run only through the base implementations.
    struct Quiet : kit::Page { // does not pass its events on to the base
        void viewDidAppear(bool) override {}
        void viewWillDisappear(bool) override {}
    };
    // add returns a handle that keeps the hook registered while it lives; resetting leaving below
    // removes the disappear hook, after which its count is 0.
    auto appeared = kit::PageHooks::add(kit::PageHooks::DidAppear,
                                        [&](kit::Page &p) { seen << "start " + p.title(); });
    auto leaving = kit::PageHooks::add(kit::PageHooks::WillDisappear,
                                       [&](kit::Page &p) { seen << "end " + p.title(); });
    Scene scene;
    scene.show({"A"}); // containers are pages too: the navigation controller (untitled) appears first
    auto quiet = std::make_shared<Quiet>();
    quiet->setTitle("Q");
    scene.nav->pushPage(scene.page("B"), false);
    scene.nav->pushPage(quiet, false);
    scene.nav->popPage(false);
    // Read in order: the untitled controller and A appear at show; A leaves and B appears on the
    // first push; B leaves for Q, which adds nothing; B appears again on the pop.
    EXPECT_EQ(seen, (QStringList{"start ", "start A", "end A", "start B", "end B", "start B"}));

    leaving.reset();
    seen.clear();
    // With the disappear hook gone, popping Q's predecessor B back to A records only A's
    // appearance.
    scene.nav->popPage(false);
    EXPECT_EQ(seen, QStringList{"start A"});
    EXPECT_EQ(kit::PageHooks::count(kit::PageHooks::WillDisappear), 0);
}

TEST(PageTree, KnowsItsNavigationControllerPresenterAndPresented)
{
    Scene scene;
    scene.show({"A"});
    auto a = scene.page("A"), m = scene.page("M");
    // M sits in its own inner controller, so its navigationController is inner, not the scene's
    // nav.
    auto inner = std::make_shared<kit::NavigationController>(m);
    EXPECT_EQ(a->navigationController(), scene.nav.get());
    // A is inside scene.nav, and the expectations show the outer controller becomes the presenter:
    // presentedPage reads the same from A and from nav, and M's presentingPage is nav.
    a->presentPage(inner, false);
    EXPECT_EQ(m->navigationController(), inner.get());
    EXPECT_EQ(a->presentedPage(), inner.get());
    EXPECT_EQ(scene.nav->presentedPage(), inner.get());
    EXPECT_EQ(m->presentingPage(), scene.nav.get());
    // visiblePage gives M, the top page of the presented controller, not inner itself.
    EXPECT_EQ(scene.window->visiblePage(), m.get());

    bool done = false;
    // Dismissing from M removes the presentation it sits in; the completion has run by the time
    // the call returns, since done is checked right after.
    m->dismissPage(false, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(a->presentedPage(), nullptr);
    EXPECT_EQ(m->presentingPage(), nullptr);
    EXPECT_EQ(scene.window->visiblePage(), a.get());

    done = false;
    a->dismissPage(false, [&] { done = true; }); // nothing presented: completion still runs
    EXPECT_TRUE(done);
}

TEST(PageTree, APresentedPageTakesTheKeyboardFromThePageItCovers)
{
    Scene scene;
    scene.show({"A"});
    QApplication::setActiveWindow(scene.window.get());
    auto a = scene.page("A"), m = scene.page("M");
    auto *covered = new QLineEdit(a->view());
    covered->show();
    covered->setFocus();
    ASSERT_TRUE(covered->hasFocus());
    auto *label = new QWidget(m->view()); // not a keyboard stop
    auto *first = new QLineEdit(m->view());
    auto *second = new QLineEdit(m->view());
    Q_UNUSED(label);
    Q_UNUSED(second);
    // Presenting moves focus to M's first focusable field, skipping the plain widget made before
    // it.
    a->presentPage(m, false);
    EXPECT_EQ(QApplication::focusWidget(), first) << "typing goes to the page on screen";
    a->dismissPage(false);
    EXPECT_EQ(QApplication::focusWidget(), covered) << "and back where it was when it goes";

    kit::test::AnimationFactor animated(1.0); // a sliding presentation, too
    covered->setFocus();
    a->presentPage(m, true);
    // Even with a sliding presentation, focus is on first as soon as presentPage returns, without
    // waiting for the slide.
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST(PageTree, RefusesPagesThatAreAlreadyPlaced)
{
    Scene scene;
    scene.show({"A", "B"});
    scene.nav->pushPage(scene.page("A"), false);           // already in the stack
    scene.page("B")->presentPage(scene.page("A"), false);  // has a parent
    scene.page("B")->presentPage(scene.nav, false);        // its own container
    // All three calls are refused: the stack keeps two pages, nothing is presented and nothing is
    // logged.
    EXPECT_EQ(scene.nav->pages().size(), 2);
    EXPECT_EQ(scene.nav->presentedPage(), nullptr);
    EXPECT_TRUE(scene.log.isEmpty());
}

TEST(PageTree, LeavingPagesAreReleasedOnALaterTurnNotInsideTheCall)
{
    Scene scene;
    scene.show({"A", "B", "C"});
    std::weak_ptr<RecordingPage> b = scene.page("B"), c = scene.page("C");
    // Taking B and C out of the scene's table drops the test's strong references, so only the
    // controller and the returned list hold them.
    scene.pages.remove("B");
    scene.pages.remove("C");
    const auto popped = scene.nav->popToRootPage(false);
    ASSERT_EQ(popped.size(), 2);
    EXPECT_EQ(popped.first().get(), b.lock().get());
    // The popped page loses its parent at once, even though it is freed only later.
    EXPECT_EQ(popped.first()->parentPage(), nullptr);
    std::weak_ptr<kit::Page> held = popped.first();
    // popped is const, so constness is cast away to empty the list and drop the last references
    // the test holds.
    const_cast<QList<kit::PagePtr> &>(popped).clear();
    EXPECT_FALSE(held.expired()); // still held until the event loop turns
    // After the posted deletes run, nothing keeps B or C, and both weak pointers expire.
    kit::test::runDeferredDeletes();
    EXPECT_TRUE(b.expired());
    EXPECT_TRUE(c.expired());
}

} // namespace
