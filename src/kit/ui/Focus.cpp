#include "kit/ui/Focus.h"

#include "kit/ui/pages/Page.h"
#include "kit/ui/views/ScrollView.h"
#include "kit/ui/windows/Keyboard.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr qsizetype kHistory = 32; // widgets remembered, newest last
const QColor kRing(0, 95, 204);    // the ring, readable on white and on the app's reds
const QColor kRingEdge(255, 255, 255, 220);

// Follows the focus and the kind of input, for the whole application.
class FocusTracker final : public QObject {
public:
    static FocusTracker &shared()
    {
        static FocusTracker *tracker = new FocusTracker; // lives for the process
        return *tracker;
    }

    bool keyboard() const { return keyboard_; }

    QWidget *lastWithin(const QWidget *container, const QWidget *except)
    {
        for (auto it = history_.crbegin(); it != history_.crend(); ++it) {
            QWidget *w = *it;
            if (!w || !container->isAncestorOf(w) || !w->isVisible() || !w->isEnabled()) continue;
            if (except && (w == except || except->isAncestorOf(w))) continue;
            return w;
        }
        return nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: setKeyboard(true); break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin: setKeyboard(false); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    FocusTracker()
    {
        if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
            app->installEventFilter(this);
            connect(app, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { remember(now); });
            remember(QApplication::focusWidget());
        }
    }

    void remember(QWidget *widget)
    {
        history_.removeAll(nullptr);
        if (!widget) return;
        history_.removeAll(widget);
        history_.append(widget);
        while (history_.size() > kHistory) history_.removeFirst();
    }

    void setKeyboard(bool keyboard)
    {
        if (keyboard_ == keyboard) return;
        keyboard_ = keyboard;
        if (QWidget *focused = QApplication::focusWidget()) focused->update();
        emit FocusRings::shared()->shownChanged();
    }

    QList<QPointer<QWidget>> history_;
    bool keyboard_ = false;
};

// Whether a widget can be seen inside `container`: its page is on screen (not covered by a
// page it presents, not a side menu closed under the main page), and no view between them cuts
// it off (a banner waiting above its page's top edge) unless a scroll view can bring it into
// sight.
bool inSight(const QWidget *w, const QWidget *container)
{
    for (const QWidget *p = w; p && p != container; p = p->parentWidget()) {
        if (const Page *page = Page::ofView(p)) {
            if (page->appearance() == PageAppearance::Disappeared) return false;
            break; // the nearest page decides
        }
    }
    QRect r = w->geometry();
    for (const QWidget *p = w->parentWidget(); p && p != container; p = p->parentWidget()) {
        if (qobject_cast<const ScrollView *>(p->parentWidget()) &&
            static_cast<const ScrollView *>(p->parentWidget())->contentView() == p)
            return true; // scrolled into view when it gets the focus
        r &= p->rect();
        if (r.isEmpty()) return false;
        r.translate(p->pos());
    }
    return true;
}

} // namespace

QList<QWidget *> tabStopsWithin(QWidget *container)
{
    QList<QWidget *> stops;
    for (QWidget *w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain())
        if (container->isAncestorOf(w) && w->isVisibleTo(container) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && inSight(w, container))
            stops.append(w);
    return stops;
}

bool cycleFocus(const QList<QWidget *> &controls, bool next, qsizetype from)
{
    const qsizetype n = controls.size();
    if (n == 0) return false;
    QWidget *focused = QApplication::focusWidget();
    if (!focused) focused = controls.first()->window()->focusWidget(); // the window's, while it is not active
    const qsizetype at = controls.indexOf(focused);
    qsizetype target = at < 0 ? std::clamp<qsizetype>(from, 0, n - 1) : (at + (next ? 1 : n - 1)) % n;
    if (at < 0 && focused && (!focused->isEnabled() || !focused->isVisible())) {
        // It leaves the focus as it acts (Qt asks for the next control then): the keys stay
        // where the merchant works, on the control that follows it, not on the first one.
        for (QWidget *w = next ? focused->nextInFocusChain() : focused->previousInFocusChain(); w && w != focused;
             w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
            if (const qsizetype i = controls.indexOf(w); i >= 0) {
                target = i;
                break;
            }
        }
    }
    controls.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QWidget *firstTextEntryWithin(QWidget *container)
{
    if (!container) return nullptr;
    for (QWidget *w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain())
        if (container->isAncestorOf(w) && w->isVisibleTo(container) && (w->focusPolicy() & Qt::TabFocus) &&
            Keyboard::acceptsTextInput(w))
            return w;
    return nullptr;
}

bool focusFirstTextEntry(QWidget *container)
{
    QWidget *entry = firstTextEntryWithin(container);
    if (!entry) return false;
    entry->setFocus(Qt::TabFocusReason);
    return true;
}

void setTabOrder(const QList<QWidget *> &widgets)
{
    // Qt leaves the order alone when either widget takes no focus; a view that takes none (a bar,
    // an area of buttons) still marks a place in it: it takes the focus by Tab for the move only.
    auto place = [](QWidget *first, QWidget *second) {
        const Qt::FocusPolicy firstPolicy = first->focusPolicy(), secondPolicy = second->focusPolicy();
        if (firstPolicy == Qt::NoFocus) first->setFocusPolicy(Qt::TabFocus);
        if (secondPolicy == Qt::NoFocus) second->setFocusPolicy(Qt::TabFocus);
        QWidget::setTabOrder(first, second);
        first->setFocusPolicy(firstPolicy);
        second->setFocusPolicy(secondPolicy);
    };
    QWidget *previous = nullptr;
    for (QWidget *w : widgets) {
        if (!w) continue;
        while (w->focusProxy()) w = w->focusProxy();
        if (previous) place(previous, w);
        previous = w;
    }
}

QWidget *lastFocusWithin(const QWidget *container, const QWidget *except)
{
    return container ? FocusTracker::shared().lastWithin(container, except) : nullptr;
}

FocusRings *FocusRings::shared()
{
    static FocusRings *rings = [] {
        auto *r = new FocusRings; // lives for the process
        FocusTracker::shared();   // the input is followed from the first view that asks
        return r;
    }();
    return rings;
}

bool focusRingsShown()
{
    FocusRings::shared();
    return FocusTracker::shared().keyboard();
}

bool showsFocusRing(const QWidget *widget) { return widget && widget->hasFocus() && focusRingsShown(); }

QPainterPath focusRingPath(const QRectF &rect, double cornerRadius)
{
    QPainterPath path;
    const QRectF r = rect.adjusted(1.5, 1.5, -1.5, -1.5);
    if (cornerRadius > 0)
        path.addRoundedRect(r, std::max(0.0, cornerRadius - 1), std::max(0.0, cornerRadius - 1));
    else
        path.addRect(r);
    return path;
}

QPainterPath focusRingPathAround(const QImage &picture, const QRectF &rect)
{
    // Covered: at least half opaque, as the eye draws the edge of an antialiased shape.
    constexpr int kCovered = 128;
    const int w = picture.width(), h = picture.height();
    if (w == 0 || h == 0 || !picture.hasAlphaChannel()) return focusRingPath(rect);
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    auto covered = [&](int x, int y) { return qAlpha(argb.pixel(x, y)) >= kCovered; };
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!covered(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return focusRingPath(rect);
    // A rounded corner of radius r is first covered r·(1 − 1/√2) along its diagonal; the
    // smallest of the four corners keeps the ring inside the shape.
    const int span = std::min(right - left, bottom - top) + 1;
    int inset = span;
    const int corners[4][4] = {{left, top, 1, 1}, {right, top, -1, 1}, {left, bottom, 1, -1}, {right, bottom, -1, -1}};
    for (const auto &c : corners) {
        int d = 0;
        while (d < span / 2 && !covered(c[0] + c[2] * d, c[1] + c[3] * d)) ++d;
        inset = std::min(inset, d);
    }
    const double toPoints = rect.width() / w;
    const double radius = std::min(span / 2.0, inset / (1 - 1 / std::sqrt(2.0))) * toPoints;
    QRectF box(rect.left() + left * toPoints, rect.top() + top * (rect.height() / h), (right - left + 1) * toPoints,
               (bottom - top + 1) * (rect.height() / h));
    // Within a point of the bounds: the bounds themselves, where the ring of a plain control runs.
    if (box.left() - rect.left() <= 1) box.setLeft(rect.left());
    if (box.top() - rect.top() <= 1) box.setTop(rect.top());
    if (rect.right() - box.right() <= 1) box.setRight(rect.right());
    if (rect.bottom() - box.bottom() <= 1) box.setBottom(rect.bottom());
    return focusRingPath(box, radius);
}

void drawFocusRing(QPainter &painter, const QPainterPath &path)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // A light edge along the ring keeps it apart from dark or red fills.
    painter.setPen(QPen(kRingEdge, 4));
    painter.drawPath(path);
    painter.setPen(QPen(kRing, 2));
    painter.drawPath(path);
    painter.restore();
}

} // namespace kit
