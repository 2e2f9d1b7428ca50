#pragma once

#include "kit/ui/Focus.h"
#include "kit/ui/views/ScrollView.h"

#include <QColor>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QRegion>
#include <QSizeF>
#include <QWidget>

#include <algorithm>

// Internal to ScrollView (ScrollView.cpp): the scroll bars that show while the content moves,
// and the focus ring, both drawn above the content.
namespace kit {

class ScrollView::Indicators : public QWidget {
public:
    explicit Indicators(ScrollView *owner) : QWidget(owner), owner_(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    bool showVertical = true;
    bool showHorizontal = true;
    bool active = false;

    // Repaints where the bars were and where they go now, not the whole view: the view is
    // transparent, so a whole repaint would draw everything beneath it again (a list moving by
    // less than a pixel at the end of a scroll, too).
    void refresh()
    {
        const QList<QRectF> next = bars();
        QRegion dirty = painted_;
        QRegion now;
        for (const QRectF &r : next) now += r.toAlignedRect().adjusted(-1, -1, 1, 1);
        dirty += now;
        painted_ = now;
        if (!dirty.isEmpty()) update(dirty);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QList<QRectF> shown = bars();
        const bool ring = showsFocusRing(owner_) && owner_->focusRingRect().isValid();
        if (shown.isEmpty() && !ring) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (ring) drawFocusRing(p, focusRingPath(owner_->focusRingRect()));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        for (const QRectF &r : shown) {
            p.drawRoundedRect(r, 1.25, 1.25);
            painted_ += r.toAlignedRect().adjusted(-1, -1, 1, 1); // what shows until repainted
        }
    }

private:
    QList<QRectF> bars() const
    {
        QList<QRectF> out;
        if (!active) return out;
        const QRectF b = rect();
        const QSizeF content = owner_->contentSize();
        const QPointF off = owner_->contentOffset();
        if (showVertical && content.height() > b.height() && b.height() > 0) {
            const double len = std::max(20.0, b.height() * b.height() / content.height());
            const double range = std::max(1.0, content.height() - b.height());
            const double y = std::clamp(off.y() / range, 0.0, 1.0) * (b.height() - len);
            out.append(QRectF(b.width() - 4.5, y + 1, 2.5, len - 2));
        }
        if (showHorizontal && content.width() > b.width() && b.width() > 0) {
            const double len = std::max(20.0, b.width() * b.width() / content.width());
            const double range = std::max(1.0, content.width() - b.width());
            const double x = std::clamp(off.x() / range, 0.0, 1.0) * (b.width() - len);
            out.append(QRectF(x + 1, b.height() - 4.5, len - 2, 2.5));
        }
        return out;
    }

    ScrollView *owner_;
    QRegion painted_;
};

} // namespace kit
