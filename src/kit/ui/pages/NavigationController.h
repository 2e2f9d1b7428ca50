#pragma once

#include "kit/ui/pages/Page.h"

#include <QMetaObject>

namespace kit {

class NavigationBar;

// A stack of pages with a navigation bar; the top page fills the area under the bar.
//
//   auto nav = std::make_shared<kit::NavigationController>(mainPage);
//   window->setRootPage(nav);
//   nav->pushPage(std::make_shared<DetailPage>(), true);
//   connect(nav.get(), &kit::NavigationController::willShowPage, this, &RootPage::onWillShow);
//
// Appearance follows Page's fixed order: on a push the old top disappears and the new page
// appears; on a pop the top disappears and the page below appears (pages popped from the middle
// hear nothing). A push slides in from the right and a pop slides out to the right, over
// Page::kTransitionDuration; the bar shows the new top's items at once. A change while a slide
// runs first ends that slide. Pages that leave the stack leave the controller at the end of
// their transition and are released on a later event-loop turn. The top page's navigation item
// decides the bar's content; with no left item, a page above the first gets a back button that
// pops animated. Main thread only.
class NavigationController : public Page {
    Q_OBJECT
public:
    explicit NavigationController(const PagePtr &rootPage = nullptr);
    ~NavigationController() override;

    const QList<PagePtr> &pages() const { return stack_; }
    Page *topPage() const { return stack_.isEmpty() ? nullptr : stack_.last().get(); }
    // The page presented over this controller, else its top page.
    Page *visiblePage() const;
    Page *visibleChildPage() const override { return topPage(); }

    // A page already in a container or presented is refused (debug line).
    void pushPage(const PagePtr &page, bool animated);
    // Null when only one page is left.
    PagePtr popPage(bool animated);
    // The popped pages, bottom first; empty when `page` is not in the stack or is the top.
    QList<PagePtr> popToPage(Page *page, bool animated);
    QList<PagePtr> popToRootPage(bool animated);
    // Replaces the stack; only the old and the new top hear appearance events (none when the
    // top stays). Duplicates and pages held by other containers or presenters are skipped.
    void setPages(const QList<PagePtr> &pages, bool animated);

    // The bar exists from construction (its colours can be set before the view loads).
    NavigationBar *navigationBar() const { return bar_; }
    bool isNavigationBarHidden() const { return barHidden_; }
    // Shows or hides the bar at once (the page area grows or shrinks with it).
    void setNavigationBarHidden(bool hidden, bool animated = false);

signals:
    // Before a page becomes the top (push, pop, setPages), and after its transition ended.
    void willShowPage(kit::Page *page, bool animated);
    void didShowPage(kit::Page *page, bool animated);

protected:
    void loadView() override;
    QList<Page *> appearanceChildren() const override;

private:
    QWidget *content();
    void placeView(Page *page);
    void layoutView();
    void updateBar();
    bool canTake(const PagePtr &page) const;
    void leave(const QList<PagePtr> &pages);
    // A push takes the focus from the page it covers; a pop gives the page it uncovers the
    // focus back where it was (kit::lastFocusWithin()).
    void moveFocus(Page *from, Page *to, bool forward);
    void transit(const PagePtr &from, const PagePtr &to, bool animated, bool forward, QList<PagePtr> leaving);

    QList<PagePtr> stack_;
    NavigationBar *bar_ = nullptr;
    QWidget *content_ = nullptr;
    bool barHidden_ = false;
    bool transitioning_ = false;
    QList<QMetaObject::Connection> barConnections_;
};

} // namespace kit
