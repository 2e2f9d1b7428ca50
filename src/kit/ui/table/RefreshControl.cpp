/*
 * Draws a labelled, spinning status strip that follows a scroll view: a pull-down header above the
 * content and a load-more footer below it. attachTo makes the control a child of the scroll view
 * and wires its scroll, drag-end and content-size signals, plus resize events, to place and to the
 * subclass hooks. The hooks move the state between Idle, Pulling, Refreshing and NoMoreData, and
 * setState updates the title and the spinner. Entering Refreshing runs the action through fire.
 * Each control changes the scroll view's inset and records its own share in addedTop_ and
 * addedBottom_, so that share can be taken back on end, on detach or on destruction.
 */
#include "kit/ui/table/RefreshControl.h"

#include "kit/core/Integration.h"
#include "kit/ui/Style.h"

#include <QEvent>

namespace kit {

RefreshControl::RefreshControl(double height, QWidget *parent)
    : View(parent), height_(height), label_(new Label(this)), spinner_(new ActivityIndicator(ActivityIndicatorStyle::Gray, this))
{
    // The footer gets taps through tapped(), which the table passes on, not through its own input.
    setUserInteractionEnabled(false);
    label_->setFontSize(14);
    label_->setTextColor(QColor(90, 90, 90));
    label_->setTextAlignment(TextAlignment::Center);
    label_->show();
    kit::setFrame(this, QRectF(0, 0, 0, height_));
}

RefreshControl::~RefreshControl()
{
    if (scroll_) {
        scroll_->removeEventFilter(this);
        // Takes back only this control's share, leaving any inset set by others.
        addInset(-addedTop_, -addedBottom_);
    }
}

void RefreshControl::addInset(double top, double bottom)
{
    // Example: a refreshing header adds 54 at the top; endRefreshing passes -54 and addedTop_
    // returns to 0.
    if (!scroll_ || (top == 0 && bottom == 0)) return;
    EdgeInsets inset = scroll_->contentInset();
    inset.top += top;
    inset.bottom += bottom;
    addedTop_ += top;
    addedBottom_ += bottom;
    scroll_->setContentInset(inset);
}

void RefreshControl::setTitle(const QString &title, RefreshState state)
{
    titles_.insert(int(state), title);
    if (state == state_) label_->setText(title);
}

QString RefreshControl::title(RefreshState state) const { return titles_.value(int(state)); }
QString RefreshControl::currentTitle() const { return label_->text(); }

void RefreshControl::setState(RefreshState state)
{
    // A repeated state is ignored, so stateChanged fires only on a real change.
    if (state_ == state) return;
    state_ = state;
    label_->setText(titles_.value(int(state)));
    if (state == RefreshState::Refreshing)
        spinner_->startAnimating();
    else
        spinner_->stopAnimating();
    // The label's width depends on its text, and the spinner is placed from the label, so both are
    // laid out again.
    layoutSubviews();
    emit stateChanged(state);
}

bool RefreshControl::fire()
{
    QPointer<RefreshControl> self(this);
    if (action_) {
        // The copy keeps the running function alive even if the action replaces action_ or deletes
        // this control.
        auto action = action_; // the action may replace it, or drop this control
        action();
    }
    if (!self) return false;
    emit refreshing();
    return self;
}

void RefreshControl::attachTo(ScrollView *scrollView)
{
    // A null scroll view, or the one already attached, leaves everything unchanged.
    if (scroll_ == scrollView || !scrollView) return;
    if (scroll_) {
        scroll_->removeEventFilter(this);
        disconnect(scroll_, nullptr, this, nullptr);
        // Before moving, the signals and inset of the previous scroll view are released.
        addInset(-addedTop_, -addedBottom_);
    }
    scroll_ = scrollView;
    setParent(scrollView);
    show();
    raise();
    connect(scrollView, &ScrollView::didScroll, this, [this] {
        place();
        scrolled();
    });
    connect(scrollView, &ScrollView::didEndDragging, this, [this] { dragEnded(); });
    connect(scrollView, &ScrollView::contentSizeChanged, this, [this] {
        place();
        contentSizeChanged();
    });
    scrollView->installEventFilter(this);
    label_->setText(titles_.value(int(state_)));
    place();
}

bool RefreshControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == scroll_ && event->type() == QEvent::Resize) place();
    return View::eventFilter(watched, event);
}

void RefreshControl::layoutSubviews()
{
    const QRectF b = bounds();
    const double textWidth = std::min(b.width(), label_->intrinsicContentSize().width() + 4);
    // The label is centred at its text width plus 4, capped at the bounds. The spinner sits 10 to
    // its left, centred vertically.
    label_->setFrame(QRectF((b.width() - textWidth) / 2, 0, textWidth, b.height()));
    const QSizeF s = spinner_->intrinsicContentSize();
    spinner_->setFrame(QRectF(label_->frame().left() - s.width() - 10, (b.height() - s.height()) / 2, s.width(), s.height()));
}

// ---- header ----

RefreshHeader::RefreshHeader(QWidget *parent) : RefreshControl(54, parent)
{
    setTitle(phrase(Phrase::RefreshIdle), RefreshState::Idle);
    setTitle(phrase(Phrase::RefreshPulling), RefreshState::Pulling);
    setTitle(phrase(Phrase::RefreshRefreshing), RefreshState::Refreshing);
}

void RefreshHeader::place()
{
    if (!scroll_) return;
    // The header sits just above the content's top edge in view coordinates: with offset -60 and
    // height 54, its top is 60 - 54 = 6.
    setFrame(QRectF(0, -scroll_->contentOffset().y() - controlHeight(), scroll_->bounds().width(), controlHeight()));
    raise();
}

void RefreshHeader::scrolled()
{
    if (!scroll_ || !scroll_->isDragging()) return;
    if (state() != RefreshState::Idle && state() != RefreshState::Pulling) return;
    // The header's own added inset is left out, so pulled measures the distance beyond the
    // ordinary resting place.
    const double restTop = scroll_->contentInset().top - addedTop_;
    const double pulled = -scroll_->contentOffset().y() - restTop;
    // With no extra inset, an offset of -60 gives pulled = 60 > 54, so releasing now would
    // refresh.
    if (state() == RefreshState::Idle && pulled > controlHeight())
        setState(RefreshState::Pulling);
    else if (state() == RefreshState::Pulling && pulled <= controlHeight())
        setState(RefreshState::Idle);
}

void RefreshHeader::dragEnded()
{
    if (state() != RefreshState::Pulling) return;
    // A drag taken away (its page changed under it) asks for nothing.
    if (scroll_ && scroll_->isDragCancelled()) {
        setState(RefreshState::Idle);
        return;
    }
    // Refreshing adds the header's height to the top inset before the scroll view decides
    // where to spring back to, so it comes to rest with the header in view.
    beginRefreshing();
}

void RefreshHeader::beginRefreshing()
{
    if (isRefreshing()) return;
    setState(RefreshState::Refreshing);
    if (scroll_) {
        addInset(controlHeight(), 0);
        // When the view is not being dragged and the content is below the enlarged inset, it
        // scrolls, animated, to reveal the header.
        if (!scroll_->isDragging() && scroll_->contentOffset().y() > -scroll_->contentInset().top)
            scroll_->setContentOffset(QPointF(scroll_->contentOffset().x(), -scroll_->contentInset().top), true);
    }
    fire();
}

void RefreshHeader::endRefreshing()
{
    if (state() == RefreshState::Idle) return;
    setState(RefreshState::Idle);
    if (!scroll_) return;
    // Removes the whole top share, whatever was added since beginRefreshing.
    addInset(-addedTop_, 0);
    // Where the content is going counts: a scroll still on its way up to the header's place
    // would otherwise come to rest with a gap where the header was.
    const double rest = -scroll_->contentInset().top;
    if (!scroll_->isDragging() && scroll_->targetContentOffset().y() < rest)
        scroll_->setContentOffset(QPointF(scroll_->contentOffset().x(), rest), true);
}

// ---- footer ----

LoadMoreFooter::LoadMoreFooter(QWidget *parent) : RefreshControl(44, parent)
{
    setTitle(phrase(Phrase::LoadMoreIdle), RefreshState::Idle);
    setTitle(phrase(Phrase::LoadMoreLoading), RefreshState::Refreshing);
    setTitle(phrase(Phrase::LoadMoreNoMoreData), RefreshState::NoMoreData);
}

void LoadMoreFooter::attachTo(ScrollView *scrollView)
{
    RefreshControl::attachTo(scrollView);
    // addedBottom_ is zero only when this control has no bottom share yet, so the footer's room is
    // added once per scroll view.
    if (scroll_ && addedBottom_ == 0) addInset(0, controlHeight());
    armed_ = true;
}

void LoadMoreFooter::place()
{
    if (!scroll_) return;
    // The footer's top edge sits at the end of the content, in view coordinates.
    setFrame(QRectF(0, scroll_->contentSize().height() - scroll_->contentOffset().y(), scroll_->bounds().width(),
                    controlHeight()));
    raise();
}

bool LoadMoreFooter::fillsScreen() const
{
    if (!scroll_) return false;
    const double restTop = scroll_->contentInset().top;
    // The top inset counts, so content only slightly shorter than the view can still fill the
    // screen.
    return scroll_->contentSize().height() + restTop > scroll_->bounds().height();
}

bool LoadMoreFooter::fullyInView() const
{
    if (!scroll_) return false;
    const double bottom = scroll_->contentSize().height() + controlHeight() - scroll_->contentOffset().y();
    // The 0.5 tolerance lets the footer count as fully in view at the exact bottom.
    return bottom <= scroll_->bounds().height() + 0.5;
}

void LoadMoreFooter::scrolled()
{
    if (!scroll_ || state() != RefreshState::Idle) return;
    if (!armed_) {
        // While disarmed, scrolls caused by neither a drag nor deceleration cannot start a load.
        if (!scroll_->isDragging() && !scroll_->isDecelerating()) return;
        armed_ = true;
    }
    if (fillsScreen() && fullyInView()) beginRefreshing();
}

void LoadMoreFooter::dragEnded()
{
    // Content shorter than the screen: a drag upwards asks for more (not one taken away).
    if (!scroll_ || state() != RefreshState::Idle || fillsScreen() || scroll_->isDragCancelled()) return;
    // Only a drag that has moved the content up past its resting place asks for more.
    if (scroll_->contentOffset().y() > -scroll_->contentInset().top) beginRefreshing();
}

// New content re-arms the footer, so it may load again while it stays in view.
void LoadMoreFooter::contentSizeChanged() { armed_ = true; }

void LoadMoreFooter::beginRefreshing()
{
    if (state() != RefreshState::Idle) return;
    setState(RefreshState::Refreshing);
    fire();
}

void LoadMoreFooter::tapped()
{
    if (state() == RefreshState::Idle) beginRefreshing();
}

void LoadMoreFooter::endRefreshing()
{
    if (state() != RefreshState::Refreshing) return;
    // Disarming stops a footer still in view from loading again at once.
    armed_ = false;
    setState(RefreshState::Idle);
}

void LoadMoreFooter::endRefreshingWithNoMoreData()
{
    // beginRefreshing and scrolled both require Idle, so nothing loads until resetNoMoreData.
    armed_ = false;
    setState(RefreshState::NoMoreData);
}

void LoadMoreFooter::resetNoMoreData()
{
    if (state() != RefreshState::NoMoreData) return;
    armed_ = true;
    setState(RefreshState::Idle);
}

} // namespace kit
