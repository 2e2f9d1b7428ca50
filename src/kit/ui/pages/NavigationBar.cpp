/*
 * Builds a navigation bar row: a back button or left item, a title or title view in the middle,
 * and a right item. setContent clears what the previous item showed, except widgets the new item
 * shows again. It then reparents the item's custom views or makes a BarButton for each plain bar
 * item, and adds a back button only when no left item was made. layoutContent places the views,
 * and restyle pushes the tint and title colour onto the label and the bar-made buttons. Bar-made
 * buttons belong to the bar and are deleted later; custom and title views belong to their items
 * and are only unparented.
 */
#include "kit/ui/pages/NavigationBar.h"

#include "kit/ui/Focus.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/NavigationItem.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kit {

namespace {

constexpr int kSideMargin = 8;
constexpr int kImageSide = 24;

// Fills the icon's pixmap with the tint through SourceIn, which keeps each pixel's alpha and
// replaces its colour, so any icon becomes a silhouette in the tint. An icon with no actual size
// is asked for at side×side, and a null pixmap is returned as it is.
QPixmap tinted(const QIcon &icon, const QColor &tint, int side, qreal dpr)
{
    QSize size = icon.actualSize(QSize(side, side));
    if (size.isEmpty()) size = QSize(side, side);
    QPixmap pm = icon.pixmap(size, dpr);
    if (pm.isNull()) return pm;
    QPainter p(&pm);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pm.rect(), tint);
    return pm;
}

// A title, image or back-arrow button drawn in the bar's tint colour.
class BarButton final : public QAbstractButton {
public:
    BarButton(const QString &text, const QIcon &icon, bool chevron, QWidget *parent)
        : QAbstractButton(parent), chevron_(chevron)
    {
        setText(text);
        setIcon(icon);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus); // a click leaves the focus where it was
        QFont f = font();
        f.setPixelSize(16);
        setFont(f);
    }

    void setTint(const QColor &tint)
    {
        tint_ = tint;
        update();
    }

    QSize sizeHint() const override
    {
        // The width adds a 12 px base, 14 for the chevron, the image plus a 4 px gap before any
        // text, and the text advance. For example, a chevron with text 34 px wide gives 12+14+34 =
        // 60; a chevron alone gives 26, raised to the 44 px minimum.
        int w = 12;
        if (chevron_) w += 14;
        if (!icon().isNull()) w += kImageSide + (text().isEmpty() ? 0 : 4);
        if (!text().isEmpty()) w += fontMetrics().horizontalAdvance(text());
        return QSize(std::max(w, 44), NavigationBar::kRowHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A disabled button draws at 0.35 opacity and a pressed one at 0.5, so both dim the tint
        // without another colour.
        p.setOpacity(!isEnabled() ? 0.35 : (isDown() ? 0.5 : 1.0));
        int x = 6;
        const int cy = height() / 2;
        // The chevron spans x+1 to x+10 and 18 px in height around the centre line; what follows
        // starts 16 px further on.
        if (chevron_) {
            QPainterPath path;
            path.moveTo(x + 10, cy - 9);
            path.lineTo(x + 1, cy);
            path.lineTo(x + 10, cy + 9);
            p.setPen(QPen(tint_, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(path);
            x += 16;
        }
        if (!icon().isNull()) {
            const QPixmap pm = tinted(icon(), tint_, kImageSide, devicePixelRatioF());
            const QSizeF logical = pm.deviceIndependentSize();
            p.drawPixmap(QPointF(x, cy - logical.height() / 2), pm);
            // The pixmap is made at the device pixel ratio, so it advances by its logical width,
            // not its pixel width.
            x += int(logical.width()) + 4;
        }
        if (!text().isEmpty()) {
            p.setPen(tint_);
            p.setFont(font());
            p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        }
        if (showsFocusRing(this)) {
            p.setOpacity(1);
            drawFocusRing(p, focusRingPath(rect(), 6));
        }
    }

    // Space presses the button (QAbstractButton); Enter and Return too.
    void keyPressEvent(QKeyEvent *event) override
    {
        // Auto-repeats are skipped, so holding Return clicks only once.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
            event->accept();
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    bool chevron_;
    QColor tint_;
};

void releaseWidget(QWidget *w, bool owned)
{
    if (!w) return;
    // Hidden first so it leaves the bar at once, even while the deletion waits.
    w->hide();
    if (owned) {
        w->deleteLater(); // may be the button whose tap is running
    } else {
        w->setParent(nullptr); // a custom view or title view: its item keeps it
    }
}

} // namespace

NavigationBar::NavigationBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kit.navigationBar"));
    titleFont_ = font();
    titleFont_.setPixelSize(17);
    titleFont_.setWeight(QFont::DemiBold);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("kit.navigationBar.title"));
    // Plain text keeps a title from being read as markup.
    title_->setTextFormat(Qt::PlainText);
    title_->setAlignment(Qt::AlignCenter);
    restyle();
}

NavigationBar::~NavigationBar()
{
    // Views that belong to navigation items are not the bar's to delete.
    if (titleView_) titleView_->setParent(nullptr);
    // Only left and right are checked: a BarButton there is the bar's own child and goes with it,
    // anything else is an item's custom view. back_ is always a BarButton.
    for (QWidget *w : {left_.data(), right_.data()})
        if (w && !dynamic_cast<BarButton *>(w)) w->setParent(nullptr);
}

void NavigationBar::setBackgroundColor(const QColor &color)
{
    background_ = color;
    update();
}

void NavigationBar::setTintColor(const QColor &color)
{
    tint_ = color;
    restyle();
}

void NavigationBar::setTitleColor(const QColor &color)
{
    titleColor_ = color;
    restyle();
}

void NavigationBar::setTitleFont(const QFont &font)
{
    titleFont_ = font;
    restyle();
    layoutContent();
}

// Empty while a title view takes the label's place.
QString NavigationBar::displayedTitle() const { return titleView_ ? QString() : fullTitle_; }

void NavigationBar::restyle()
{
    QPalette pal = title_->palette();
    pal.setColor(QPalette::WindowText, titleColor_);
    title_->setPalette(pal);
    title_->setFont(titleFont_);
    for (QWidget *w : {left_.data(), right_.data(), static_cast<QWidget *>(back_.data())})
        if (auto *b = dynamic_cast<BarButton *>(w)) b->setTint(tint_);
}

// A custom view is reparented, shown and given the item's enabled state. Otherwise a BarButton is
// made, and its click goes through a QPointer so an item deleted meanwhile is not triggered.
QWidget *NavigationBar::makeItemView(BarItem *item)
{
    if (!item) return nullptr;
    if (QWidget *custom = item->customView()) {
        custom->setParent(this);
        custom->setEnabled(item->isEnabled());
        custom->show();
        return custom;
    }
    auto *button = new BarButton(item->title(), item->image(), item->isBackArrow(), this);
    button->setTint(tint_);
    button->setEnabled(item->isEnabled());
    QPointer<BarItem> guard(item);
    connect(button, &QAbstractButton::clicked, this, [guard] {
        if (guard) guard->trigger();
    });
    button->show();
    return button;
}

void NavigationBar::clearContent(const QList<QWidget *> &keep)
{
    // Widgets in `keep` are left as they are, so a view shown again is not hidden or unparented in
    // between.
    auto release = [&keep](QWidget *w, bool owned) {
        if (w && !keep.contains(w)) releaseWidget(w, owned);
    };
    release(titleView_, false);
    titleView_ = nullptr;
    for (QPointer<QWidget> *slot : {&left_, &right_}) {
        // A left or right view is deleted only when the bar made it; a custom view is unparented.
        release(*slot, dynamic_cast<BarButton *>(slot->data()) != nullptr);
        *slot = nullptr;
    }
    release(back_, true);
    back_ = nullptr;
}

void NavigationBar::setContent(NavigationItem *item, const QString &fallbackTitle, bool showsBack, BarItem *backItem)
{
    // Views that stay (same item shown again) are not taken off the bar in between.
    QList<QWidget *> keep;
    if (item) {
        keep << item->titleView();
        for (BarItem *b : {item->leftItem(), item->rightItem()})
            if (b && b->customView()) keep << b->customView();
    }
    clearContent(keep);
    // The fallback title is used when there is no item or its title is empty.
    fullTitle_ = item && !item->title().isEmpty() ? item->title() : fallbackTitle;
    if (item && item->titleView()) {
        titleView_ = item->titleView();
        titleView_->setParent(this);
        titleView_->show();
        title_->hide();
    } else {
        title_->show();
    }
    if (item) {
        left_ = makeItemView(item->leftItem());
        right_ = makeItemView(item->rightItem());
    }
    // A left item takes the back button's place. With no image in the back item the button draws
    // the chevron, so a back item "Inbox" without an image shows a chevron and "Inbox".
    if (!left_ && showsBack) {
        const QString text = backItem ? backItem->title() : QString();
        const QIcon icon = backItem ? backItem->image() : QIcon();
        auto *button = new BarButton(text, icon, icon.isNull(), this);
        button->setObjectName(QStringLiteral("kit.navigationBar.back"));
        button->setTint(tint_);
        connect(button, &QAbstractButton::clicked, this, &NavigationBar::backTapped);
        button->show();
        back_ = button;
    }
    // Tab goes along the bar as it reads, whatever order its views were made in, and the bar
    // comes before the page under it (its views are made after the page's).
    QWidget *first = back_ ? static_cast<QWidget *>(back_.data()) : left_.data();
    kit::setTabOrder({this, first, titleView_.data(), right_.data()});
    layoutContent();
    update();
}

void NavigationBar::layoutContent()
{
    const int top = kStatusInset;
    const int w = width();
    int leftEdge = kSideMargin, rightEdge = w - kSideMargin;
    // A widget someone resized keeps its size; otherwise its size hint is used.
    auto sizeOf = [](QWidget *v) { return v->testAttribute(Qt::WA_Resized) ? v->size() : v->sizeHint(); };
    // The back button sits flush at x = 0 over the full row height. A left item keeps the side
    // margin, is capped at a third of the width and is centred vertically.
    if (back_) {
        const QSize s = back_->sizeHint();
        back_->setGeometry(0, top, s.width(), kRowHeight);
        leftEdge = s.width();
    } else if (left_) {
        const QSize s = sizeOf(left_).boundedTo(QSize(w / 3, kRowHeight));
        left_->setGeometry(kSideMargin, top + (kRowHeight - s.height()) / 2, s.width(), s.height());
        leftEdge = kSideMargin + s.width();
    }
    if (right_) {
        const QSize s = sizeOf(right_).boundedTo(QSize(w / 3, kRowHeight));
        right_->setGeometry(w - kSideMargin - s.width(), top + (kRowHeight - s.height()) / 2, s.width(), s.height());
        rightEdge = w - kSideMargin - s.width();
    }
    // Centred on the bar when it fits between the items, else centred between them.
    auto place = [&](QWidget *v, QSize s) {
        // The room is the gap between the items less 4 px on each side. With w = 400, edges 60 and
        // 340, a 100 px title gets x = 150 and stays centred on the bar. With the left edge at 120
        // and a 200 px title, x = 100 would overlap, so it moves to 124 + (212 − 200)/2 = 130.
        const int room = std::max(0, rightEdge - leftEdge - 8);
        s.setWidth(std::min(s.width(), room));
        s.setHeight(std::min(s.height(), kRowHeight));
        int x = (w - s.width()) / 2;
        if (x < leftEdge + 4 || x + s.width() > rightEdge - 4) x = leftEdge + 4 + (room - s.width()) / 2;
        v->setGeometry(x, top + (kRowHeight - s.height()) / 2, s.width(), s.height());
    };
    if (titleView_) {
        place(titleView_, sizeOf(titleView_));
    } else {
        const QFontMetrics metrics(titleFont_);
        place(title_, QSize(metrics.horizontalAdvance(fullTitle_) + 4, kRowHeight));
        // The text is elided to the width place() gave the label, so a long title ends in an
        // ellipsis instead of running under the items.
        title_->setText(metrics.elidedText(fullTitle_, Qt::ElideRight, title_->width()));
    }
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), background_);
    // A one-pixel translucent black line separates the bar from the page below.
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(0, 0, 0, 38));
}

void NavigationBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Items and title are placed in absolute coordinates, so every resize has to place them again.
    layoutContent();
}

} // namespace kit
