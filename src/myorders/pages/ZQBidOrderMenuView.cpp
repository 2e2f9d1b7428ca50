/*
 * Builds the three-tab menu and keeps its red mark and white title in step with the page scroller.
 * createButton lays out the bottom hairline, then the mark, then three equal-width buttons tagged
 * 1 to 3, and ties the mark's centre to the first button through animationConstraint_.
 * setScrollOffset moves the mark by a third of the width per page and unselects the current
 * button; at a whole page it runs a layout animation whose end calls animationFinish, which
 * selects that page's button and records it in lastButton_. A tap only asks the delegate to
 * scroll, and that scroll drives the selection.
 */
#include "myorders/pages/ZQBidOrderMenuView.h"

#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/views/Button.h"

namespace {

namespace orderMenuStyle {
const QColor background = Qt::white;
const QColor bottomLine = kit::rgb(233, 233, 233);
constexpr double bottomLineHeight = 0.5;
const QColor indicator = kit::rgb(215, 24, 42);
constexpr double indicatorRadius = 5;
const QSizeF indicatorSize(65, 25);
constexpr double titleSize = 18;
const QColor title = Qt::black;
const QColor selectedTitle = Qt::white;
constexpr double settleSeconds = 0.2;
} // namespace orderMenuStyle

// In tag order: the button tagged t shows kTitles[t - 1].
const char *const kTitles[] = {"待服务", "服务中", "已完成"};

} // namespace

ZQBidOrderMenuView::ZQBidOrderMenuView(QWidget *parent) : kit::View(parent) { createButton(); }

ZQBidOrderMenuView::~ZQBidOrderMenuView()
{
    animationConstraint_.reset();
    lastButton_ = nullptr;
}

void ZQBidOrderMenuView::createButton()
{
    setBackgroundColor(orderMenuStyle::background);

    auto *line = new kit::View(this);
    line->setObjectName(QStringLiteral("bottomLine"));
    line->setBackgroundColor(orderMenuStyle::bottomLine);
    addSubview(line);
    // A 0.5-point line across the full width, pinned to the menu's bottom edge.
    kit::makeConstraints(line, [&](kit::ConstraintMaker &make) {
        make.left().right().bottom().equalTo(this);
        make.height().equalTo(orderMenuStyle::bottomLineHeight);
    });

    indicatorView_ = new kit::View(this);
    indicatorView_->setObjectName(QStringLiteral("indicatorView"));
    indicatorView_->setBackgroundColor(orderMenuStyle::indicator);
    indicatorView_->setCornerRadius(orderMenuStyle::indicatorRadius);
    indicatorView_->setClipsToBounds(true);
    addSubview(indicatorView_);

    // Added after the mark, so that the titles lie above it.
    QWidget *previous = nullptr;
    // Tags start at 1 so that tag - 1 is the page index, which button(), buttonClick and
    // animationFinish all rely on.
    for (int tag = 1; tag <= 3; ++tag) {
        auto *b = new kit::Button(this);
        b->setObjectName(QStringLiteral("menuButton%1").arg(tag));
        b->setTag(tag);
        b->setTitle(QString::fromUtf8(kTitles[tag - 1]));
        b->setTitleFontSize(orderMenuStyle::titleSize);
        b->setTitleColor(orderMenuStyle::title, kit::ControlState::Normal);
        b->setTitleColor(orderMenuStyle::selectedTitle, kit::ControlState::Selected);
        b->setTitleColor(orderMenuStyle::selectedTitle, kit::ControlState::Selected | kit::ControlState::Highlighted);
        b->setBackgroundColor(Qt::transparent);
        addSubview(b);
        connect(b, &kit::Control::touchUpInside, this, [this, b] { buttonClick(b); });
        kit::makeConstraints(b, [&](kit::ConstraintMaker &make) {
            // The first button is pinned to the menu's left edge and each next one to the previous
            // one's right; at a width of 360 each is 120 wide.
            if (previous)
                make.left().equalTo(kit::rightOf(previous));
            else
                make.left().equalTo(this);
            make.top().bottom().equalTo(this);
            make.width().equalTo(kit::widthOf(this)).dividedBy(3);
        });
        buttons_.append(b);
        previous = b;
    }

    kit::makeConstraints(indicatorView_, [&](kit::ConstraintMaker &make) {
        make.size().equalTo(orderMenuStyle::indicatorSize);
        // Its constant is the mark's offset from the first button's centre, which placeIndicator
        // sets from the scroll offset.
        animationConstraint_ = make.centerX().equalTo(kit::centerXOf(buttons_.first())).priorityHigh().constraint();
        make.centerY().equalTo(kit::centerYOf(buttons_.first()));
    });

    // Starts on button 1, matching the initial offset of 0.
    buttons_.first()->setSelected(true);
    lastButton_ = buttons_.first();
}

kit::Button *ZQBidOrderMenuView::button(int tag) const
{
    // Tags outside 1 to 3 give null, which configCurrentButton ignores.
    return tag >= 1 && tag <= buttons_.size() ? buttons_.at(tag - 1) : nullptr;
}

void ZQBidOrderMenuView::buttonClick(kit::Button *button)
{
    // The current button does nothing while its page shows. While the pages move (to another
    // tab, or a swipe under way) it is not yet current in that sense: it brings its page back
    // like any other tab's button, or a quick tap back to it would be lost.
    if (!button || (button == lastButton_ && scrollOffset_ == double(button->tag() - 1))) return;
    // Example: button 1 current and offset 0 returns above; at offset 0.4 a tap on button 1 asks
    // for index 0.
    if (ZQBidOrderMenuViewDelegate *d = delegate()) d->homeMenuViewDidScrollToIndex(button->tag() - 1);
}

void ZQBidOrderMenuView::setScrollOffset(double offset)
{
    // An unchanged offset returns early, so a repeated report of the same position neither
    // unselects the button nor restarts the animation.
    if (offset == scrollOffset_) return;
    scrollOffset_ = offset;
    placeIndicator();
    // lastButton_ stays set while unselected, so buttonClick can still compare against it between
    // pages.
    if (lastButton_) lastButton_->setSelected(false);
    // Only whole pages settle: 0.999 moves the mark but selects nothing.
    if (offset == 0 || offset == 1 || offset == 2) {
        // The animation's end may come after the menu is gone; the guarded pointer turns that call
        // into nothing.
        QPointer<ZQBidOrderMenuView> self(this);
        kit::animateLayout(this, orderMenuStyle::settleSeconds, [self] {
            if (self) self->animationFinish();
        });
    }
}

void ZQBidOrderMenuView::placeIndicator()
{
    // A third of the width per page, from the first button's centre.
    const double x = bounds().width() / 3 * scrollOffset_;
    if (animationConstraint_ && animationConstraint_->constant() != x) animationConstraint_->setConstant(x);
}

void ZQBidOrderMenuView::resizeEvent(QResizeEvent *event)
{
    kit::View::resizeEvent(event);
    // The offset in points depends on the width, so a resize places the mark again.
    placeIndicator();
}

void ZQBidOrderMenuView::animationFinish()
{
    const double at = scrollOffset_;
    // The offset may have moved on during the animation: if a swipe left it at 1.3, no button is
    // selected.
    if (at != 0 && at != 1 && at != 2) return;
    // Offset 2 maps to tag 3, the last button.
    configCurrentButton(button(int(at) + 1));
}

void ZQBidOrderMenuView::configCurrentButton(kit::Button *button)
{
    if (!button) return;
    button->setSelected(true);
    // Tapping the same page again leaves its button selected rather than toggling it off.
    if (lastButton_ && lastButton_ != button) lastButton_->setSelected(false);
    lastButton_ = button;
}
