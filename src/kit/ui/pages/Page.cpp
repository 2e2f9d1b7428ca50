/*
 * Implements a page's lifecycle: lazy view loading, view-size notifications, appearance state with
 * forwarding to child pages, the tree of child pages, and modal presentation chains. The view is
 * created on the first view() call and tagged with its page so ofView can map back; a
 * ViewSizeWatcher filter turns resizes into viewWillLayoutSubviews plus a constraint pass.
 * Appearance moves through Appearing/Appeared and Disappearing/Disappeared in begin/end pairs, and
 * each begin records the children it forwarded to so the matching end reaches the same ones.
 * Presentation chains start at an outermost page and follow presented_ and presenting_.
 * presentPage and dismissPage fence input, move the focus and run a vertical slide.
 */
#include "kit/ui/pages/Page.h"

#include "kit/core/Debug.h"
#include "kit/ui/Focus.h"
#include "kit/ui/anim/Animation.h"
#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/constraints/LayoutEngine.h"
#include "kit/ui/pages/InputFence.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/pages/PageHooks.h"
#include "kit/ui/pages/PageSupport.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>
#include <utility>

namespace kit {

namespace {

// The page a view belongs to, kept on the view.
constexpr const char *kPageProperty = "kit.page";

// Hides the view and takes it out of its parent without deleting it.
void detachView(QWidget *view)
{
    if (!view) return;
    view->hide();
    view->setParent(nullptr);
}

} // namespace

// Tells the page when its view has taken a new size.
class Page::ViewSizeWatcher final : public QObject {
public:
    explicit ViewSizeWatcher(Page *page) : QObject(page), page_(page) {}

protected:
    // Reacts only to resizes of the page's current view; returning false lets the view still
    // receive the event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == page_->view_) page_->viewSizeChanged();
        return false;
    }

private:
    Page *page_;
};

Page::Page() = default;

// Presented pages and children are released first. view_ is nulled before the view is detached, so
// isViewLoaded is already false while detaching runs; the widget itself goes through deleteLater.
Page::~Page()
{
    presented_.reset();
    children_.clear();
    if (view_) {
        QWidget *view = view_;
        view_ = nullptr;
        detachView(view);
        view->deleteLater();
    }
}

// Loads on the first call. loading_ blocks reentry, so a view() call from inside loadView()
// returns null instead of recursing. A plain QWidget is installed when loadView sets none. loaded_
// is set only after viewDidLoad, so viewSizeChanged defers resizes that happen during loading and
// they are replayed once here.
QWidget *Page::view()
{
    if (view_) return view_;
    if (loading_) return nullptr; // loadView() asked for the view before installing one
    loading_ = true;
    loadView();
    if (!view_) setView(new QWidget);
    loading_ = false;
    everLoaded_ = true;
    viewDidLoad();
    loaded_ = true;
    // A size the view took while it loaded (its resize delivered early by a layout pass).
    if (std::exchange(resizedWhileLoading_, false)) viewSizeChanged();
    return view_;
}

QWidget *Page::viewIfLoaded() const { return view_; }

bool Page::isViewLoaded() const { return bool(view_); }

// A replaced view loses the size filter, is detached, and goes through deleteLater. laidOutSize_
// is reset so the next resize of the new view is always handled. The page is stored in a property
// as a QPointer, so ofView gives null once the page is destroyed. Each page creates one watcher,
// on first use.
void Page::setView(QWidget *view)
{
    if (view_ == view) return;
    if (view_) {
        QWidget *old = view_;
        old->removeEventFilter(sizeWatcher_);
        detachView(old);
        old->deleteLater();
    }
    view_ = view;
    laidOutSize_ = QSize();
    if (!view) return;
    view->setProperty(kPageProperty, QVariant::fromValue(QPointer<QObject>(this)));
    if (!sizeWatcher_) sizeWatcher_ = new ViewSizeWatcher(this);
    view->installEventFilter(sizeWatcher_);
}

// Reads the property that setView put on the view; null for a null view, a view of no page, or a
// page already destroyed.
Page *Page::ofView(const QWidget *view)
{
    if (!view) return nullptr;
    const QVariant page = view->property(kPageProperty);
    return page.isValid() ? qobject_cast<Page *>(page.value<QPointer<QObject>>().data()) : nullptr;
}

// A resize to the size already laid out is skipped. Before loaded_ is set, it only raises the flag
// that view() replays. The lock from weak_from_this keeps the page alive through the hook; it is
// null when the page is not owned by a shared_ptr. While LayoutEngine is applying frames, the
// constraint pass is queued for a later event-loop turn instead of nesting; otherwise it runs at
// once.
void Page::viewSizeChanged()
{
    if (!view_ || view_->size() == laidOutSize_) return;
    if (!loaded_) {
        resizedWhileLoading_ = true;
        return;
    }
    auto keep = weak_from_this().lock(); // a hook may drop the last other reference
    laidOutSize_ = view_->size();
    viewWillLayoutSubviews();
    // What the hook placed by frame may be what constraints refer to: solve them now, also when
    // the view's own pass for this size ran before the hook; or, when a pass that places the
    // view itself is under way, right after it.
    QPointer<QWidget> v = view_;
    if (!v) return;
    if (LayoutEngine::isApplyingFrames()) {
        QMetaObject::invokeMethod(v, [v] { setNeedsLayout(v); }, Qt::QueuedConnection);
        return;
    }
    setNeedsLayout(v);
    layoutIfNeeded(v);
}

void Page::loadView() { setView(new QWidget); }

// Demangles the dynamic type with abi::__cxa_demangle, falling back to the raw name when that
// fails, then cuts after the last '::' outside template brackets. E.g. 'a::b::Page<c::D>' gives
// 'Page<c::D>': the '::' inside the brackets is at depth 1 and so is skipped.
QString Page::pageClassName() const
{
    const char *mangled = typeid(*this).name();
    int status = 0;
    char *demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    // Drop namespaces (but not template arguments' ones).
    int depth = 0, cut = -1;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == u'<') ++depth;
        else if (c == u'>') --depth;
        else if (depth == 0 && c == u':' && i + 1 < name.size() && name.at(i + 1) == u':') cut = i + 2;
    }
    return cut > 0 ? name.mid(cut) : name;
}

QString Page::title() const { return title_; }

void Page::setTitle(const QString &title)
{
    if (title_ == title) return;
    title_ = title;
    emit titleChanged();
}

// Created on first use as a QObject child of the page, so it lives as long as the page.
NavigationItem *Page::navigationItem()
{
    if (!navigationItem_) navigationItem_ = new NavigationItem(this);
    return navigationItem_;
}

// A second begin in the same direction is ignored. An appearing page has its view loaded before
// viewWillAppear. forwardedTo_ is cleared either way. When forwarding is on, children come from
// appearanceChildren at begin time and are remembered, so the matching end reaches the same
// children even if the set has changed since.
void Page::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing && (appearance_ == PageAppearance::Appearing || appearance_ == PageAppearance::Appeared)) return;
    if (!appearing && (appearance_ == PageAppearance::Disappearing || appearance_ == PageAppearance::Disappeared)) return;
    auto keep = weak_from_this().lock(); // a hook may drop the last other reference
    if (appearing) view();
    appearance_ = appearing ? PageAppearance::Appearing : PageAppearance::Disappearing;
    transitionAnimated_ = animated;
    if (appearing) viewWillAppear(animated);
    else viewWillDisappear(animated);

    forwardedTo_.clear();
    if (!automaticallyForwardsAppearance()) return;
    const QList<Page *> targets = appearanceChildren();
    for (Page *child : targets) forwardedTo_.append(child);
    for (Page *child : targets)
        if (child) child->beginAppearanceTransition(appearing, animated);
}

// Completes only a transition in progress; otherwise it does nothing and forwards nothing. The
// forwarded list is swapped out before the children run, so a begin on this page made meanwhile
// starts a fresh list.
void Page::endAppearanceTransition()
{
    auto keep = weak_from_this().lock();
    if (appearance_ == PageAppearance::Appearing) {
        appearance_ = PageAppearance::Appeared;
        viewDidAppear(transitionAnimated_);
    } else if (appearance_ == PageAppearance::Disappearing) {
        appearance_ = PageAppearance::Disappeared;
        viewDidDisappear(transitionAnimated_);
    } else {
        return;
    }
    const auto forwarded = std::exchange(forwardedTo_, {});
    for (const auto &child : forwarded)
        if (child) child->endAppearanceTransition();
}

// Works only while this page is appearing but has not yet appeared. A covered page that is still
// appearing is closed out at once as disappeared. The shown page, if fully disappeared, begins
// appearing and joins forwardedTo_, so this page's endAppearanceTransition ends it.
void Page::joinAppearance(Page *shown, Page *covered, bool animated)
{
    if (appearance_ != PageAppearance::Appearing) return;
    if (covered && covered != shown && covered->appearance() == PageAppearance::Appearing) {
        covered->beginAppearanceTransition(false, animated);
        covered->endAppearanceTransition();
    }
    if (!shown || shown->appearance() != PageAppearance::Disappeared) return;
    shown->beginAppearanceTransition(true, animated);
    forwardedTo_.append(shown);
}

void Page::viewWillAppear(bool) {}

void Page::viewDidAppear(bool) { PageHooks::run(PageHooks::DidAppear, *this); }

void Page::viewWillDisappear(bool) { PageHooks::run(PageHooks::WillDisappear, *this); }

void Page::viewDidDisappear(bool) {}

// Default: children whose loaded view sits inside this view and is visible relative to it.
QList<Page *> Page::appearanceChildren() const
{
    QList<Page *> result;
    if (!view_) return result;
    for (const auto &child : children_) {
        QWidget *v = child->viewIfLoaded();
        if (v && view_->isAncestorOf(v) && v->isVisibleTo(view_)) result.append(child.get());
    }
    return result;
}

// Refuses null, the page itself, a current child, any ancestor (which would make a cycle) and a
// presented page. A child of another page is first detached from that page.
void Page::addChildPage(const PagePtr &child)
{
    if (!child || child.get() == this || child->parent_ == this) return;
    for (Page *p = parent_; p; p = p->parent_)
        if (p == child.get()) return; // an ancestor cannot become a child
    if (child->presenting_) {
        debugLine(QStringLiteral("kit: a presented page cannot become a child page"));
        return;
    }
    if (child->parent_) child->parent_->detachChild(child.get());
    children_.append(child);
    child->parent_ = this;
}

void Page::removeFromParentPage()
{
    if (parent_) parent_->detachChild(this);
}

// Clears the child's parent link and hands the shared pointer to detail::releaseLater instead of
// dropping it here.
void Page::detachChild(Page *child)
{
    for (int i = 0; i < children_.size(); ++i) {
        if (children_.at(i).get() != child) continue;
        PagePtr taken = children_.takeAt(i);
        taken->parent_ = nullptr;
        detail::releaseLater(std::move(taken));
        return;
    }
}

// Returns the nearest NavigationController among the ancestors, or null when there is none.
NavigationController *Page::navigationController() const
{
    for (Page *p = parent_; p; p = p->parent_)
        if (auto *nav = qobject_cast<NavigationController *>(p)) return nav;
    return nullptr;
}

Page *Page::outermostPage() const
{
    const Page *p = this;
    while (p->parent_) p = p->parent_;
    return const_cast<Page *>(p);
}

// Presentation links live on the outermost page, so every page in its tree reports the same
// presented and presenting pages.
Page *Page::presentedPage() const { return outermostPage()->presented_.get(); }

Page *Page::presentingPage() const { return outermostPage()->presenting_; }

// Follows presented_ from the outermost page to the end of the chain; returns the outermost page
// when nothing is presented.
Page *Page::topPresentedPage() const
{
    Page *p = outermostPage();
    while (p->presented_) p = p->presented_.get();
    return p;
}

// A presented page takes the keyboard from the page it covers, whose controls the merchant no
// longer sees, and a form takes it wherever it was not (nowhere yet): its first text field gets
// the focus, else its first control when the covered page had it.
void Page::takeFocusFromCoveredPage(QWidget *covered, QWidget *cover)
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused) focused = cover->window()->focusWidget(); // the window's, while it is not active
    if (focused && cover->isAncestorOf(focused)) return;
    const bool inCovered = focused && covered->isAncestorOf(focused);
    if (focused && !inCovered) return; // elsewhere: a dialog, an overlay
    if (inCovered) focused->clearFocus();
    // Without a text field, the first tab stop gets the focus only when the focus was taken from
    // the covered page; when nothing was focused, nothing is.
    if (focusFirstTextEntry(cover) || !inCovered) return;
    const QList<QWidget *> controls = tabStopsWithin(cover);
    if (!controls.isEmpty()) controls.first()->setFocus(Qt::TabFocusReason);
}

// The page a dismissal uncovers gets the focus back where it was, unless it is elsewhere already.
void Page::giveFocusBack(QWidget *leaving, QWidget *uncovered)
{
    QWidget *focused = QApplication::focusWidget();
    const bool inLeaving = focused && leaving && (focused == leaving || leaving->isAncestorOf(focused));
    if (focused && !inLeaving) return;
    QWidget *back = lastFocusWithin(uncovered, leaving);
    if (back)
        back->setFocus(Qt::OtherFocusReason);
    else if (focused)
        focused->clearFocus();
}

// The new page comes over the top of the chain, its view parented into that page's view and
// filling it. The links are set before appearance starts, so hooks already see the new chain. On
// screen, the presenter disappears while the new page appears; the slide starts one height below.
// Appearance ends and the completion runs when the transition ends; the completion runs even if
// the presenter is gone by then.
void Page::presentPage(const PagePtr &page, bool animated, std::function<void()> completion)
{
    if (!page || page->parent_ || page->presenting_ || page->presented_) {
        debugLine(QStringLiteral("kit: presentPage refused a page that already has a parent or a presenter"));
        return;
    }
    if (page.get() == outermostPage() || page.get() == topPresentedPage()) {
        debugLine(QStringLiteral("kit: a page cannot present itself"));
        return;
    }
    detail::finishTransitions();
    Page *context = topPresentedPage();
    QWidget *host = context->view();
    QWidget *v = page->view();
    // The page comes over the one shown (its view inside that page's): the gesture that asked
    // for it ends here.
    InputFence::shared()->pageChanging(nullptr, v);
    context->presented_ = page;
    page->presenting_ = context;
    v->setParent(host);
    detail::fillParent(v);
    v->show();
    v->raise();

    const bool onScreen = context->appearance_ == PageAppearance::Appeared;
    QPointer<Page> ctx(context);
    if (onScreen) {
        context->beginAppearanceTransition(false, animated);
        page->beginAppearanceTransition(true, animated);
    }
    takeFocusFromCoveredPage(host, v); // once the page is appearing: its controls count as in sight
    const QRect target = host->rect();
    if (animated && Animation::scaledDuration(kTransitionDuration) > 0) v->setGeometry(target.translated(0, target.height()));
    QPointer<QWidget> pv(v);
    detail::runTransition(animated, [pv, target] { if (pv) ui::setFrame(pv, target); },
                          [ctx, page, onScreen, completion = std::move(completion)] {
                              if (onScreen) {
                                  if (ctx) ctx->endAppearanceTransition();
                                  page->endAppearanceTransition();
                              }
                              if (completion) completion();
                          });
}

// The presenter is found from the outermost page: one that presents something dismisses everything
// above it; one that presents nothing is dismissed by its presenter. Only the top of the chain and
// the presenter hear appearance events; pages between them stay silent. The completion runs at
// once when nothing is presented. The check repeats after finishTransitions because a finishing
// transition can end the presentation.
void Page::dismissPage(bool animated, std::function<void()> completion)
{
    Page *outer = outermostPage();
    Page *presenter = outer->presented_ ? outer : outer->presenting_.data();
    if (!presenter || !presenter->presented_) {
        if (completion) completion();
        return;
    }
    detail::finishTransitions();
    if (!presenter->presented_) { // a finished transition changed the chain
        if (completion) completion();
        return;
    }
    QList<PagePtr> chain;
    for (PagePtr p = presenter->presented_; p; p = p->presented_) chain.append(p);
    const PagePtr top = chain.last();
    const bool onScreen = top->appearance_ == PageAppearance::Appeared;
    InputFence::shared()->pageChanging(chain.first()->view_, presenter->view_);
    giveFocusBack(chain.first()->view_, presenter->view_);
    if (onScreen) {
        top->beginAppearanceTransition(false, animated);
        presenter->beginAppearanceTransition(true, animated);
    }
    QPointer<QWidget> tv(top->view_);
    QPointer<Page> pres(presenter);
    detail::runTransition(
        animated,
        [tv] {
            if (tv && tv->parentWidget()) {
                const QRect r = tv->parentWidget()->rect();
                ui::setFrame(tv, r.translated(0, r.height()));
            }
        },
        [chain, top, pres, onScreen, completion = std::move(completion)] {
            for (const auto &p : chain) {
                p->presenting_ = nullptr;
                p->presented_.reset();
                detachView(p->view_);
            }
            if (pres && pres->presented_ == chain.first()) pres->presented_.reset();
            if (onScreen) {
                top->endAppearanceTransition();
                if (pres) pres->endAppearanceTransition();
            }
            for (const auto &p : chain) detail::releaseLater(p);
            if (completion) completion();
        });
}

// Unwinds the presentation chain with no appearance events, transition or focus change: each page
// is unlinked, its view detached and the page handed to releaseLater, with its successor taken out
// before that.
void Page::dropPresentationsSilently()
{
    PagePtr p = std::move(presented_);
    presented_.reset();
    while (p) {
        PagePtr next = std::move(p->presented_);
        p->presented_.reset();
        p->presenting_ = nullptr;
        detachView(p->view_);
        detail::releaseLater(p);
        p = std::move(next);
    }
}

} // namespace kit
