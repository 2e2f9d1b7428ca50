#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace kit {

class NavigationController;
class NavigationItem;
class Page;

using PagePtr = std::shared_ptr<Page>;

// Where a page stands in its appearance cycle.
enum class PageAppearance { Disappeared, Appearing, Appeared, Disappearing };

// One screen of the app: a QObject that owns its view (a QWidget made on first use) and hears
// when it appears and disappears.
//
//   class ProfilePage : public kit::Page {
//   protected:
//       void viewDidLoad() override { auto *l = new QLabel("…", view()); }
//       void viewWillAppear(bool animated) override { kit::Page::viewWillAppear(animated); refresh(); }
//   };
//   auto page = std::make_shared<ProfilePage>();      // or kit::make<…>() for pages with hooks
//   nav->pushPage(page, true);
//
// Ownership: pages are held by std::shared_ptr (containers, windows and presenters hold theirs);
// parent and presenting pages are weak. A page that leaves a container is released on a later
// event-loop turn, never inside the call (or the tap) that removed it.
//
// View: view() calls loadView() (default: a plain QWidget), then viewDidLoad(), once. The page
// deletes its view when it is destroyed. The view takes the size its container gives it (a
// window, a navigation controller, a presenter: each keeps it as large as itself, and the window
// may be resized at any time): constraints made against the view are solved again at every new
// size, and viewWillLayoutSubviews() runs first, for what the page places by frame.
//
// Appearance, one fixed order for every change of what is on screen (push, pop, present,
// dismiss, root replacement, showing or hiding the window):
//   1. leaving page: viewWillDisappear   2. arriving page: viewWillAppear
//   3. leaving page: viewDidDisappear    4. arriving page: viewDidAppear
// The arriving page's view is loaded (viewDidLoad) before step 1. An animated change runs
// steps 3 and 4 when its animation ends (at once when the animation factor is 0); a change
// that is not animated runs all four inside the call. Nothing is sent while the container is
// itself off screen; it sends them when it appears. A page never hears the same event twice in
// a row: beginAppearanceTransition() while already (dis)appearing in that direction is ignored.
//
// Children: a container adds child pages and puts their views into its own. By default the
// page's appearance events are forwarded, after its own hooks, to every child whose view is
// loaded and shown inside its view. A container that shows one child at a time returns false
// from automaticallyForwardsAppearance() and calls begin/endAppearanceTransition on its children
// itself (in its own viewWillAppear, viewDidAppear … and when it switches children).
//
// Main thread only.
class Page : public QObject, public std::enable_shared_from_this<Page> {
    Q_OBJECT
public:
    Page();
    ~Page() override;

    // --- view ---
    QWidget *view();
    QWidget *viewIfLoaded() const;
    bool isViewLoaded() const;
    // Installs the page's view (takes ownership). Meant for loadView().
    void setView(QWidget *view);
    // The page whose view `view` is, or null.
    static Page *ofView(const QWidget *view);

    // The page's class as written in code, without namespaces ("MainPage").
    QString pageClassName() const;

    // --- title and navigation bar ---
    QString title() const;
    void setTitle(const QString &title);
    NavigationItem *navigationItem();

    // --- appearance ---
    PageAppearance appearance() const { return appearance_; }
    bool isAppeared() const { return appearance_ == PageAppearance::Appeared; }
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    virtual bool automaticallyForwardsAppearance() const { return true; }

    // --- children ---
    Page *parentPage() const { return parent_; }
    const QList<PagePtr> &childPages() const { return children_; }
    // Adds a child (taken from its previous parent first). The child's view is not placed.
    void addChildPage(const PagePtr &child);
    // Leaves the parent; the parent releases its reference on a later event-loop turn.
    void removeFromParentPage();
    // The nearest navigation controller among this page and its ancestors.
    NavigationController *navigationController() const;
    // The child that is on screen, for finding the visible page; containers override this
    // (a navigation controller answers its top page).
    virtual Page *visibleChildPage() const { return nullptr; }

    // --- closing ---
    // Whether the page holds what the merchant typed or picked and has not sent (a form being
    // filled in): the window asks before it closes while any page in it does. False by default.
    virtual bool holdsUnsentInput() const { return false; }

    // --- modal presentation ---
    // Shows `page` over the whole of this page's outermost container (or over what that
    // container already presents), sliding up when animated; completion runs after the
    // appearance events. A page that already has a parent or a presenter is refused (debug line,
    // no completion).
    void presentPage(const PagePtr &page, bool animated, std::function<void()> completion = {});
    // When this page (or its outermost container) presents pages, dismisses them all;
    // otherwise, when it is presented, dismisses it. Completion runs after the appearance
    // events, also (at once) when there is nothing to dismiss.
    void dismissPage(bool animated, std::function<void()> completion = {});
    // What this page's outermost container presents, or null.
    Page *presentedPage() const;
    // The page that presents this page's outermost container, or null.
    Page *presentingPage() const;
    // The top of the presentation chain that starts at this page's outermost container.
    Page *topPresentedPage() const;
    // This page when it has no parent, else its outermost ancestor.
    Page *outermostPage() const;

    // Duration of push, pop, present and dismiss slides, before the animation factor.
    static constexpr double kTransitionDuration = 0.35;

signals:
    void titleChanged();

protected:
    virtual void loadView();
    virtual void viewDidLoad() {}
    // Runs whenever the view has taken a new size, the first one included (before it shows),
    // and before the view's constraints are solved for that size: a page places here, from
    // view()->size(), the views it lays out by frame. The base does nothing.
    virtual void viewWillLayoutSubviews() {}
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);     // the base runs the DidAppear page hooks
    virtual void viewWillDisappear(bool animated); // the base runs the WillDisappear page hooks
    virtual void viewDidDisappear(bool animated);
    // The children that automatic forwarding reaches at the start of a transition.
    virtual QList<Page *> appearanceChildren() const;

private:
    static void takeFocusFromCoveredPage(QWidget *covered, QWidget *cover);
    static void giveFocusBack(QWidget *leaving, QWidget *uncovered);
    class ViewSizeWatcher;
    void viewSizeChanged();
    friend class NavigationController;
    friend class Window;
    void detachChild(Page *child);
    // A container that changes its shown child while it is itself appearing (a page pushed from
    // a viewWillAppear): the child it covers leaves at once and `shown` appears with this page,
    // its transition ending when this page's does. Nothing happens at any other time.
    void joinAppearance(Page *shown, Page *covered, bool animated);
    // Removes the presentation chain from the screen without events (root replacement).
    void dropPresentationsSilently();

    QPointer<QWidget> view_;
    ViewSizeWatcher *sizeWatcher_ = nullptr;
    QSize laidOutSize_;
    bool loading_ = false;
    bool loaded_ = false;             // viewDidLoad() has run
    bool resizedWhileLoading_ = false;
    bool everLoaded_ = false;
    QString title_;
    NavigationItem *navigationItem_ = nullptr;
    PageAppearance appearance_ = PageAppearance::Disappeared;
    bool transitionAnimated_ = false;
    QList<QPointer<Page>> forwardedTo_;
    QPointer<Page> parent_;
    QList<PagePtr> children_;
    PagePtr presented_;
    QPointer<Page> presenting_;
};

} // namespace kit
