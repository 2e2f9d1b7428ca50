/*
 * Draws and drives a switch whose bounds are split into equal-width segments, one per title. The
 * selected segment gets a rounded indicator inset by the track's border, and every title is drawn
 * centred in its segment. Changes from code (setSelectedIndex, setItems) only repaint, while a
 * tracked left-button release or a left/right arrow key goes through choose, which is what emits
 * valueChanged. The intrinsic size gives each segment room for the widest title in either font.
 */
#include "kit/ui/views/SegmentedSwitch.h"

#include "kit/ui/Style.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kit {

SegmentedSwitch::SegmentedSwitch(const QStringList &items, QWidget *parent)
    : Control(parent), items_(items), titleFont_(systemFont(15)), selectedFont_(systemFont(15))
{
    setBackgroundColor(QColor(235, 235, 235));
    // Selection starts on the first item when there is one, else stays -1.
    if (!items_.isEmpty()) selected_ = 0;
}

void SegmentedSwitch::setItems(const QStringList &items)
{
    items_ = items;
    // A shorter list moves the selection to its last item: selected 3 with 2 items left becomes 1;
    // an empty list gives -1.
    if (selected_ >= items_.size()) selected_ = items_.isEmpty() ? -1 : int(items_.size()) - 1;
    invalidateIntrinsicContentSize();
    update();
}

void SegmentedSwitch::setSelectedIndex(int index)
{
    // An out-of-range index clears the selection instead of being clamped; valueChanged is not
    // sent.
    if (index < -1 || index >= items_.size()) index = -1;
    if (selected_ == index) return;
    selected_ = index;
    update();
}

void SegmentedSwitch::setTitleFont(const QFont &font)
{
    titleFont_ = font;
    invalidateIntrinsicContentSize();
    update();
}

void SegmentedSwitch::setTitleColor(const QColor &color)
{
    titleColor_ = color;
    update();
}

void SegmentedSwitch::setSelectedTitleFont(const QFont &font)
{
    selectedFont_ = font;
    invalidateIntrinsicContentSize();
    update();
}

void SegmentedSwitch::setSelectedTitleColor(const QColor &color)
{
    selectedColor_ = color;
    update();
}

void SegmentedSwitch::setStylesSelectedTitle(bool styles)
{
    stylesSelected_ = styles;
    update();
}

void SegmentedSwitch::setIndicatorBackgroundColor(const QColor &color)
{
    indicatorColor_ = color;
    update();
}

void SegmentedSwitch::setIndicatorBorder(double width, const QColor &color)
{
    indicatorBorderWidth_ = std::max(0.0, width);
    indicatorBorderColor_ = color;
    update();
}

QRectF SegmentedSwitch::segmentRect(int index) const
{
    const int n = numberOfSegments();
    if (index < 0 || index >= n) return {};
    const QRectF b = bounds();
    // Example: width 300 and 3 segments give 100 each, segment 2 starting at left + 200; n is
    // never 0 here because of the early return.
    const double w = b.width() / n;
    return QRectF(b.left() + index * w, b.top(), w, b.height());
}

QRectF SegmentedSwitch::indicatorRect() const
{
    if (selected_ < 0) return {};
    // Inset by the track's border width so the indicator sits inside the border.
    const double inset = borderWidth();
    return segmentRect(selected_).adjusted(inset, inset, -inset, -inset);
}

int SegmentedSwitch::segmentAt(const QPointF &point) const
{
    for (int i = 0; i < numberOfSegments(); ++i)
        if (segmentRect(i).contains(point)) return i;
    return -1;
}

QSizeF SegmentedSwitch::intrinsicContentSize() const
{
    const QFontMetricsF plain(titleFont_);
    const QFontMetricsF chosen(selectedFont_);
    double widest = 0;
    for (const QString &item : items_)
        widest = std::max({widest, plain.horizontalAdvance(item), chosen.horizontalAdvance(item)});
    // The taller line height of the two fonts, rounded up plus 8, and at least 29.
    const double height = std::max(29.0, std::ceil(std::max(plain.height(), chosen.height())) + 8);
    // Every segment gets the widest title plus 32, counting at least one segment: widest 40 with 3
    // items gives 216.
    return QSizeF(std::ceil((widest + 32) * std::max<qsizetype>(1, items_.size())), height);
}

void SegmentedSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    // Read before the base handler, which may end tracking; only a release that ends a tracked
    // press selects.
    const bool tracked = isTracking();
    Control::mouseReleaseEvent(event);
    if (!tracked || event->button() != Qt::LeftButton) return;
    // A release outside every segment gives -1, which choose ignores.
    choose(segmentAt(event->position()));
}

void SegmentedSwitch::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    // Other keys, up and down included, go to the base handler.
    default: Control::keyPressEvent(event); return;
    }
    event->accept();
    // The key is consumed even when disabled. Clamping stops at both ends, and from no selection
    // either arrow lands on 0 (clamp(-2, 0, n-1) or clamp(0, ...)).
    if (isEnabled() && !items_.isEmpty()) choose(std::clamp(selected_ + step, 0, int(items_.size()) - 1));
}

void SegmentedSwitch::choose(int index)
{
    // Negative or unchanged indices send no valueChanged.
    if (index < 0 || index == selected_) return;
    selected_ = index;
    update();
    emit valueChanged();
}

void SegmentedSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Track
    if (backgroundColor().alpha() > 0) painter.fillPath(outlinePath(), backgroundColor());
    // Indicator
    const QRectF ind = indicatorRect();
    if (!ind.isEmpty()) {
        // The track's corner radius less its border keeps the corners concentric, capped at half
        // the height for a pill shape.
        const double r = std::max(0.0, std::min(cornerRadius() - borderWidth(), ind.height() / 2));
        QPainterPath path;
        path.addRoundedRect(ind, r, r);
        painter.fillPath(path, indicatorColor_);
        if (indicatorBorderWidth_ > 0) {
            painter.setPen(QPen(indicatorBorderColor_, indicatorBorderWidth_));
            QPainterPath inner;
            // The pen is centred on the path, so insetting by half its width keeps the stroke
            // inside the indicator.
            const double h = indicatorBorderWidth_ / 2;
            inner.addRoundedRect(ind.adjusted(h, h, -h, -h), std::max(0.0, r - h), std::max(0.0, r - h));
            painter.drawPath(inner);
        }
    }
    // Border of the track
    if (borderWidth() > 0) {
        painter.setPen(QPen(borderColor(), borderWidth()));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outlinePath(borderWidth() / 2));
    }
    // Titles
    for (int i = 0; i < numberOfSegments(); ++i) {
        // With styling off every title, the selected one too, uses the plain font and colour.
        const bool chosen = i == selected_ && stylesSelected_;
        painter.setFont(chosen ? selectedFont_ : titleFont_);
        painter.setPen(chosen ? selectedColor_ : titleColor_);
        painter.drawText(segmentRect(i), Qt::AlignCenter | Qt::TextSingleLine, items_.at(i));
    }
}

} // namespace kit
