/*
 * Keeps a stack of shared page pointers as child pages and drives the bar and the content area
 * from it. Each stack change (pushPage, popToPage and its wrappers, setPages) first ends any
 * running transition with detail::finishTransitions(), then rewrites stack_ and, once the view is
 * loaded, calls transit(). transit() places the new top's view, refreshes the bar, moves the
 * focus, starts appearance events and runs a slide. Pages that left the stack are detached by
 * leave() only when the transition ends, so their views stay on screen while the slide runs.
 * updateBar() rewires barConnections_ on each change so the bar follows the top and the page below
 * it.
 */
#include "kit/ui/pages/NavigationController.h"

#include "kit/core/Debug.h"
#include "kit/core/Guard.h"
#include "kit/ui/Focus.h"
#include "kit/ui/anim/Animation.h"
#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/pages/InputFence.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/pages/PageSupport.h"

#include <QApplication>
#include <QWidget>

#include <functional>

namespace kit {

namespace {

// Root view of the controller. resizeEvent lets Qt handle the resize first, then calls onResize,
// which the controller uses to lay out the bar and the content area.
class NavigationView final : public QWidget {
public:
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (onResize) onResize();
    }
};

} // namespace

// The root page is taken only when canTake accepts it; otherwise the stack starts empty. The bar
// is created here with no parent, before any view exists, so its colours can be set early.
NavigationController::NavigationController(const PagePtr &rootPage) : bar_(new NavigationBar)
{
    if (rootPage && canTake(rootPage)) {
        addChildPage(rootPage);
        stack_.append(rootPage);
    }
}

// The bar's connections are cut first so no updateBar runs during teardown. The bar is deleted
// here only when no view ever took it as a child; a parented bar goes with the view.
NavigationController::~NavigationController()
{
    for (const auto &c : barConnections_) disconnect(c);
    if (bar_ && !bar_->parent()) delete bar_;
}

Page *NavigationController::visiblePage() const
{
    Page *presented = presentedPage();
    return presented ? presented : topPage();
}

// A page is free when it is not this controller, has no parent page and takes no part in a
// presentation, either as presenter or as presented page.
bool NavigationController::canTake(const PagePtr &page) const
{
    return page && page.get() != this && !page->parent_ && !page->presenting_ && !page->presented_;
}

// The bar and the content widget are children of a NavigationView whose resizes call layoutView
// through guard(this, …). The top page is placed only after the first layout, so it fills a
// content area that already has its final size.
void NavigationController::loadView()
{
    auto *v = new NavigationView;
    v->setObjectName(QStringLiteral("kit.navigation"));
    v->onResize = guard(this, [this] { layoutView(); });
    bar_->setParent(v);
    content_ = new QWidget(v);
    content_->setObjectName(QStringLiteral("kit.navigation.content"));
    setView(v);
    layoutView();
    if (Page *top = topPage()) placeView(top);
    updateBar();
}

// Calling view() loads the view on first use, which creates content_; before that, content_ is
// null.
QWidget *NavigationController::content()
{
    view();
    return content_;
}

// The page's view is reparented into the content area only when it is not already there; later
// calls just show it again, because leave() and transit() hide views that go under.
void NavigationController::placeView(Page *page)
{
    QWidget *c = content();
    QWidget *v = page->view();
    if (v->parentWidget() != c) {
        v->setParent(c);
        detail::fillParent(v);
    }
    v->show();
}

// Does nothing until the view exists. The bar keeps its full 64-px geometry even when hidden; only
// the content's top moves. E.g. a 375×667 view gives content 375×603 at y=64 with the bar shown,
// and 375×667 at y=0 with it hidden. std::max keeps the height at 0 when the view is shorter than
// the bar.
void NavigationController::layoutView()
{
    QWidget *v = viewIfLoaded();
    if (!v) return;
    const int top = barHidden_ ? 0 : NavigationBar::kHeight;
    bar_->setVisible(!barHidden_);
    bar_->setGeometry(0, 0, v->width(), NavigationBar::kHeight);
    content_->setGeometry(0, top, v->width(), std::max(0, v->height() - top));
}

// The animated flag is ignored; layoutView applies the change at once.
void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    barHidden_ = hidden;
    layoutView();
}

// Dropping all previous connections first means each call wires only the current top, the page
// below it and the back tap, so repeated calls never stack duplicates. A change to the top's item
// or title, or to the below page's item (its back item), calls this again. The back button shows
// only when there is a page below and the top's item does not hide it.
void NavigationController::updateBar()
{
    for (const auto &c : barConnections_) disconnect(c);
    barConnections_.clear();
    Page *top = topPage();
    Page *below = stack_.size() > 1 ? stack_.at(stack_.size() - 2).get() : nullptr;
    NavigationItem *item = top ? top->navigationItem() : nullptr;
    if (top) {
        barConnections_ << connect(item, &NavigationItem::changed, this, &NavigationController::updateBar);
        barConnections_ << connect(top, &Page::titleChanged, this, &NavigationController::updateBar);
    }
    if (below)
        barConnections_ << connect(below->navigationItem(), &NavigationItem::changed, this,
                                   &NavigationController::updateBar);
    barConnections_ << connect(bar_, &NavigationBar::backTapped, this, [this] { popPage(true); });
    const bool showsBack = below && item && !item->hidesBackButton();
    bar_->setContent(item, top ? top->title() : QString(), showsBack, below ? below->navigationItem()->backItem() : nullptr);
}

// While a transition runs, no child gets forwarded appearance events, because transit drives
// `from` and `to` itself. Otherwise only the top page does.
QList<Page *> NavigationController::appearanceChildren() const
{
    if (transitioning_ || stack_.isEmpty()) return {};
    return {stack_.last().get()};
}

// Detaches pages that left the stack. Their views are hidden and unparented, then each page leaves
// this controller through removeFromParentPage. A page that is back in stack_, or that already
// belongs to another parent, is skipped.
void NavigationController::leave(const QList<PagePtr> &pages)
{
    for (const auto &p : pages) {
        if (stack_.contains(p) || p->parent_ != this) continue; // pushed again meanwhile
        if (QWidget *v = p->viewIfLoaded()) {
            v->hide();
            v->setParent(nullptr);
        }
        p->removeFromParentPage();
    }
}

// Shows `to` over `from`. The view is placed and the bar refreshed before the slide, so the bar
// shows the new top at once. When this controller is on screen, appearance events start on both
// pages; otherwise they join this controller's own running appearance through joinAppearance. A
// forward move raises the new view and starts it one width to the right. A back move raises the
// old view over the new one, which starts a third of a width to the left. E.g. with 375-px wide
// content, a push starts `to` at x=375 and moves `from` to x=-125.
void NavigationController::transit(const PagePtr &from, const PagePtr &to, bool animated, bool forward,
                                   QList<PagePtr> leaving)
{
    emit willShowPage(to.get(), animated);
    // The gesture that made the change ends here; the page leaving takes no more input.
    InputFence::shared()->pageChanging(from ? from->viewIfLoaded() : nullptr, to->view());
    placeView(to.get());
    updateBar();
    moveFocus(from.get(), to.get(), forward);
    const bool onScreen = appearance() == PageAppearance::Appeared;
    if (onScreen) {
        if (from) from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    } else {
        joinAppearance(to.get(), from.get(), animated);
    }
    // No slide runs without a previous page or when the scaled duration is zero; the new view then
    // keeps the geometry placeView gave it.
    const bool slide = animated && from && Animation::scaledDuration(kTransitionDuration) > 0;
    const QRect r = content_->rect();
    const int w = r.width();
    QPointer<QWidget> fv(from ? from->viewIfLoaded() : nullptr);
    QPointer<QWidget> tv(to->viewIfLoaded());
    if (forward) tv->raise();
    else if (fv) fv->raise();
    if (slide) tv->setGeometry(forward ? r.translated(w, 0) : r.translated(-w / 3, 0));

    // Set before runTransition so appearanceChildren returns nothing while the slide runs; the
    // completion resets it only if the controller still exists.
    transitioning_ = true;
    QPointer<NavigationController> self(this);
    detail::runTransition(
        slide,
        [=] {
            if (tv) ui::setFrame(tv, r);
            if (fv) ui::setFrame(fv, forward ? r.translated(-w / 3, 0) : r.translated(w, 0));
        },
        [=] {
            if (self) self->transitioning_ = false;
            if (fv && from != to) {
                fv->hide();
                if (fv->parentWidget()) fv->setGeometry(fv->parentWidget()->rect());
            }
            if (onScreen) {
                if (from) from->endAppearanceTransition();
                to->endAppearanceTransition();
            }
            if (self) {
                self->leave(leaving);
                emit self->didShowPage(to.get(), animated);
            }
        });
}

// Forward: focus inside the leaving view is cleared, and the arriving page's first text entry gets
// the focus only when its window has no focus widget. Back: focus that is not in the leaving view
// stays where it is; otherwise it goes to the last focused widget within the uncovered view, or is
// cleared when there is none.
void NavigationController::moveFocus(Page *from, Page *to, bool forward)
{
    QWidget *focused = QApplication::focusWidget();
    QWidget *leaving = from ? from->viewIfLoaded() : nullptr;
    const bool inLeaving = focused && leaving && (focused == leaving || leaving->isAncestorOf(focused));
    if (forward) {
        // Keys no longer reach the page that goes under; Tab starts on the new one, and a form
        // takes them at its first text field (unless they are elsewhere: a dialog, an overlay).
        if (inLeaving) focused->clearFocus();
        QWidget *arriving = to ? to->viewIfLoaded() : nullptr;
        if (arriving && !arriving->window()->focusWidget()) focusFirstTextEntry(arriving);
        return;
    }
    // Back on a page: the focus returns to where it was on it.
    if (focused && !inLeaving) return;
    QWidget *back = lastFocusWithin(to ? to->viewIfLoaded() : nullptr);
    if (back)
        back->setFocus(Qt::OtherFocusReason);
    else if (focused)
        focused->clearFocus();
}

// Any running transition ends before the stack is read, so `from` is the top that is really on
// screen. Before the view loads, the page only joins the stack and both signals fire at once.
void NavigationController::pushPage(const PagePtr &page, bool animated)
{
    if (!canTake(page)) {
        debugLine(QStringLiteral("kit: pushPage refused a page that is already in a container or presented"));
        return;
    }
    detail::finishTransitions();
    const PagePtr from = stack_.isEmpty() ? nullptr : stack_.last();
    addChildPage(page);
    stack_.append(page);
    if (!isViewLoaded()) {
        // Nothing on screen yet: the view shows the top page when it loads.
        emit willShowPage(page.get(), animated);
        emit didShowPage(page.get(), animated);
        return;
    }
    transit(from, page, animated, true, {});
}

// Pops only the top, by popping to the page below it, and returns that removed top.
PagePtr NavigationController::popPage(bool animated)
{
    if (stack_.size() < 2) return nullptr;
    const QList<PagePtr> popped = popToPage(stack_.at(stack_.size() - 2).get(), animated);
    return popped.isEmpty() ? nullptr : popped.last();
}

QList<PagePtr> NavigationController::popToRootPage(bool animated)
{
    if (stack_.isEmpty()) return {};
    return popToPage(stack_.first().get(), animated);
}

// The search keeps the last match. Pages above the index leave stack_ at once but are detached
// only by leave(), which runs at the end of the transition when the view is loaded. E.g. with a
// stack A,B,C,D, popToPage(B) keeps A,B and returns C,D; D disappears and B appears, while C hears
// nothing.
QList<PagePtr> NavigationController::popToPage(Page *page, bool animated)
{
    detail::finishTransitions();
    int index = -1;
    for (int i = 0; i < stack_.size(); ++i)
        if (stack_.at(i).get() == page) index = i;
    if (index < 0 || index == stack_.size() - 1) return {};
    const PagePtr from = stack_.last();
    const PagePtr to = stack_.at(index);
    const QList<PagePtr> removed = stack_.mid(index + 1);
    stack_ = stack_.mid(0, index + 1);
    if (!isViewLoaded()) {
        emit willShowPage(to.get(), animated);
        leave(removed);
        emit didShowPage(to.get(), animated);
        return removed;
    }
    transit(from, to, animated, false, removed);
    return removed;
}

// Null pages and duplicates are dropped; a page is kept when this controller already holds it or
// canTake accepts it. The move counts as forward unless the new top was already in the stack, so
// replacing the stack with a page from lower down slides back. Pages in neither top position are
// hidden. With no view, the same top, or an empty new stack, no slide runs; an emptied stack makes
// the old top disappear at once if it was on screen.
void NavigationController::setPages(const QList<PagePtr> &pages, bool animated)
{
    detail::finishTransitions();
    QList<PagePtr> next;
    for (const auto &p : pages) {
        if (!p || next.contains(p)) continue;
        if (p->parent_ == this || canTake(p)) next.append(p);
        else debugLine(QStringLiteral("kit: setPages skipped a page held elsewhere"));
    }
    const PagePtr from = stack_.isEmpty() ? nullptr : stack_.last();
    const PagePtr to = next.isEmpty() ? nullptr : next.last();
    const bool forward = !(to && stack_.contains(to));
    QList<PagePtr> leaving;
    for (const auto &p : stack_)
        if (!next.contains(p)) leaving.append(p);
    for (const auto &p : next)
        if (p->parent_ != this) addChildPage(p);
    stack_ = next;
    for (const auto &p : next)
        if (p != to && p != from && p->viewIfLoaded()) p->viewIfLoaded()->hide();

    if (!isViewLoaded() || to == from || !to) {
        if (!to && from && appearance() == PageAppearance::Appeared) {
            from->beginAppearanceTransition(false, false);
            from->endAppearanceTransition();
        }
        if (isViewLoaded()) {
            if (to) placeView(to.get());
            updateBar();
        }
        leave(leaving);
        return;
    }
    transit(from, to, animated, forward, leaving);
}

} // namespace kit
