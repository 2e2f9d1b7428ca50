/*
 * Draws a count or short text in a pill and, once attached, follows an anchor widget by filtering
 * its events. refresh recomputes visibility and size, then repositions and repaints; place only
 * repositions. attachTo moves the badge into the anchor's parent, or into the anchor itself when
 * it has none, and installs the filter. The filter repositions on move, resize and stacking
 * changes, refreshes on show and hide, and reattaches when the anchor changes parent. Both the
 * destructor and attachTo remove the filter from the previous anchor.
 */
#include "kit/ui/views/Badge.h"

#include "kit/ui/Style.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace kit {

Badge::Badge(QWidget *parent) : View(parent)
{
    QWidget::setFont(systemFont(12));
    setUserInteractionEnabled(false);
    refresh();
}

Badge::~Badge()
{
    // anchor_ is a QPointer, so an anchor already destroyed reads null and is skipped.
    if (anchor_) anchor_->removeEventFilter(this);
}

void Badge::setText(const QString &text)
{
    text_ = text;
    refresh();
}

void Badge::setMaxNumber(int max)
{
    max_ = std::max(0, max);
    refresh();
}

QString Badge::displayedText() const
{
    bool ok = false;
    const qlonglong n = text_.trimmed().toLongLong(&ok);
    // Example: "150" with a maximum of 99 shows "99+". Text that is not a number, or a maximum of
    // 0, is shown unchanged; surrounding spaces are ignored for the number test.
    if (ok && max_ > 0 && n > max_) return QStringLiteral("%1+").arg(max_);
    return text_;
}

void Badge::setHidesWhenZero(bool hides)
{
    hidesWhenZero_ = hides;
    refresh();
}

void Badge::setBadgeColor(const QColor &color)
{
    badgeColor_ = color;
    update();
}

void Badge::setTextColor(const QColor &color)
{
    textColor_ = color;
    update();
}

void Badge::setFontSize(double size)
{
    QWidget::setFont(systemFont(size));
    refresh();
}

void Badge::attachTo(QWidget *anchor, HorizontalAlignment horizontal, VerticalAlignment vertical)
{
    if (anchor_) anchor_->removeEventFilter(this);
    anchor_ = anchor;
    hAlign_ = horizontal;
    vAlign_ = vertical;
    if (anchor) {
        // As a sibling of the anchor, the badge can stick out past the anchor's edges; with no
        // parent, the badge becomes the anchor's child instead.
        QWidget *host = anchor->parentWidget() ? anchor->parentWidget() : anchor;
        if (parentWidget() != host) setParent(host);
        anchor->installEventFilter(this);
    }
    refresh();
}

QSizeF Badge::intrinsicContentSize() const
{
    const QFontMetricsF fm(font());
    // The height is the font height plus 2. The width adds 0.6 of that height as padding and is
    // never less than the height, so a single digit gives a circle.
    const double h = std::ceil(fm.height()) + 2;
    const double w = std::ceil(fm.horizontalAdvance(displayedText())) + h * 0.6;
    return QSizeF(std::max(h, w), h);
}

void Badge::refresh()
{
    const QString t = text_.trimmed();
    // Only an empty text or exactly "0" after trimming counts as zero; "00" stays visible.
    const bool zero = t.isEmpty() || t == QLatin1String("0");
    // When the anchor is the badge's own parent, Qt already hides the badge along with it, so that
    // case is left out.
    const bool anchorHidden = anchor_ && anchor_ != parentWidget() && anchor_->isHidden();
    setVisible(!(hidesWhenZero_ && zero) && !anchorHidden);
    invalidateIntrinsicContentSize();
    place();
    update();
}

void Badge::place()
{
    if (!anchor_) return;
    const QSizeF size = intrinsicContentSize();
    // The point of the anchor the badge is centred on, in the badge's parent.
    const QRectF a = anchor_ == parentWidget() ? QRectF(QPointF(0, 0), frameOf(anchor_).size()) : frameOf(anchor_);
    const double x = hAlign_ == HorizontalAlignment::Left ? a.left() : hAlign_ == HorizontalAlignment::Right ? a.right() : a.center().x();
    const double y = vAlign_ == VerticalAlignment::Top ? a.top() : vAlign_ == VerticalAlignment::Bottom ? a.bottom() : a.center().y();
    setFrame(QRectF(x - size.width() / 2, y - size.height() / 2, size.width(), size.height()));
    // Raised above its siblings, which is why an anchor stacking change triggers place again.
    raise();
}

bool Badge::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == anchor_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ZOrderChange:
            place();
            break;
        case QEvent::Show:
        case QEvent::Hide:
            refresh();
            break;
        case QEvent::ParentChange:
            // Reattaching moves the badge into the anchor's new parent.
            attachTo(anchor_, hAlign_, vAlign_);
            break;
        default:
            break;
        }
    }
    return View::eventFilter(watched, event);
}

void Badge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF b = bounds();
    const double bw = borderWidth();
    // The border stroke is centred on the pill's edge, so the pill is inset by half the border
    // width to keep the stroke inside the bounds; a radius of half the height gives round ends.
    const QRectF pill = b.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    const double r = pill.height() / 2;
    QPainterPath path;
    path.addRoundedRect(pill, r, r);
    painter.fillPath(path, badgeColor_);
    if (bw > 0) {
        painter.setPen(QPen(borderColor(), bw));
        painter.drawPath(path);
    }
    painter.setPen(textColor_);
    painter.setFont(font());
    painter.drawText(b, Qt::AlignCenter, displayedText());
}

} // namespace kit
