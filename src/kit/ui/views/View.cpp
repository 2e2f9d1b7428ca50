/*
 * Implements the base View: a QWidget with a painted background and border, rounded clipping,
 * opacity and tags. Its subview calls map onto Qt's stacking order of child widgets. Look setters
 * store a field and repaint; the ones that change the shape also rebuild the mask. Alpha also adds
 * or drops an opacity effect and sets mouse transparency. Hierarchy and intrinsic-size changes ask
 * the kit layout for a pass, and resizeEvent runs layoutSubviews at once or after the engine's
 * current pass applies frames.
 */
#include "kit/ui/views/View.h"

#include "kit/ui/constraints/Layout.h"
#include "kit/ui/constraints/LayoutEngine.h"

#include <QGraphicsOpacityEffect>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace kit {

View::View(QWidget *parent) : QWidget(parent) {}

View::~View() = default;

void View::setCenter(const QPointF &c)
{
    const QRectF f = frame();
    setFrame(QRectF(c.x() - f.width() / 2, c.y() - f.height() / 2, f.width(), f.height()));
}

QList<QWidget *> View::subviews() const
{
    QList<QWidget *> list;
    for (QObject *child : children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow()) list.append(w);
    return list;
}

void View::addSubview(QWidget *view)
{
    if (!view || view == this) return;
    // A view counts as hidden on purpose only after an explicit hide(). A fresh widget is hidden
    // too, but lacks WA_WState_ExplicitShowHide, so it gets shown once added.
    const bool hidden = view->isHidden() && view->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (view->parentWidget() != this) view->setParent(this);
    // Putting the view on top is what insertSubview and its kin start from.
    view->raise();
    if (!hidden) view->show();
    kit::setNeedsLayout(this);
}

namespace {
QList<QWidget *> childWidgets(const QWidget *host)
{
    QList<QWidget *> list;
    if (!host) return list;
    for (QObject *child : host->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow()) list.append(w);
    return list;
}
} // namespace

void View::insertSubview(QWidget *view, int index)
{
    addSubview(view);
    if (!view) return;
    // Children come in stacking order, bottom first, with the view last. Example: with A, B, view
    // and index 1, the view goes under B, giving A, view, B; index 2 or more leaves it on top.
    const QList<QWidget *> list = childWidgets(view->parentWidget());
    if (index < 0) index = 0;
    // After addSubview the view is last; move it under the sibling now at `index`.
    if (index < list.size() - 1) view->stackUnder(list.at(index));
}

void View::insertSubviewBelow(QWidget *view, QWidget *sibling)
{
    addSubview(view);
    if (view && sibling && sibling->parentWidget() == view->parentWidget() && sibling != view) view->stackUnder(sibling);
}

void View::insertSubviewAbove(QWidget *view, QWidget *sibling)
{
    addSubview(view);
    if (!view || !sibling || sibling->parentWidget() != view->parentWidget() || sibling == view) return;
    const QList<QWidget *> list = childWidgets(view->parentWidget());
    const qsizetype at = list.indexOf(sibling);
    // Put it right above the sibling: under whatever comes next, if anything does.
    for (qsizetype i = at + 1; i < list.size(); ++i) {
        if (list.at(i) != view) {
            view->stackUnder(list.at(i));
            return;
        }
    }
}

void View::bringSubviewToFront(QWidget *view)
{
    if (view && view->parentWidget() == this) view->raise();
}

void View::sendSubviewToBack(QWidget *view)
{
    if (view && view->parentWidget() == this) view->lower();
}

void View::removeFromSuperview()
{
    QWidget *old = parentWidget();
    if (!old) return;
    hide();
    // The old parent is kept so it can be asked for a layout once this view has left it.
    setParent(nullptr);
    kit::setNeedsLayout(old);
}

void View::setBackgroundColor(const QColor &color)
{
    if (background_ == color) return;
    background_ = color;
    update();
}

void View::setAlpha(double alpha)
{
    // A non-finite alpha counts as 1; the rest is clamped to 0..1, so 1.7 becomes 1 and removes
    // any opacity effect.
    alpha = std::clamp(std::isfinite(alpha) ? alpha : 1.0, 0.0, 1.0);
    if (alpha_ == alpha) return;
    alpha_ = alpha;
    // At full opacity the effect is removed entirely rather than left at 1.
    if (alpha_ >= 1.0) {
        if (opacity_) {
            setGraphicsEffect(nullptr); // deletes the effect
            opacity_ = nullptr;
        }
    } else {
        if (!opacity_) {
            opacity_ = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(opacity_);
        }
        opacity_->setOpacity(alpha_);
    }
    updateMouseTransparency();
    update();
}

void View::setCornerRadius(double radius)
{
    radius = std::max(0.0, radius);
    if (cornerRadius_ == radius) return;
    cornerRadius_ = radius;
    updateMask();
    update();
}

void View::setBorderWidth(double width)
{
    borderWidth_ = std::max(0.0, width);
    update();
}

void View::setBorderColor(const QColor &color)
{
    borderColor_ = color;
    update();
}

void View::setBorder(double width, const QColor &color)
{
    borderColor_ = color;
    setBorderWidth(width);
}

void View::setClipsToBounds(bool clips)
{
    if (clips_ == clips) return;
    clips_ = clips;
    updateMask();
    update();
}

QWidget *View::viewWithTag(int tag)
{
    if (tag_ == tag) return this;
    // The search is recursive. Only View descendants are compared, but other widgets' children are
    // still reached.
    const QList<QWidget *> children = findChildren<QWidget *>();
    for (QWidget *w : children)
        if (auto *v = qobject_cast<View *>(w); v && v->tag() == tag) return v;
    return nullptr;
}

void View::setUserInteractionEnabled(bool enabled)
{
    interaction_ = enabled;
    updateMouseTransparency();
}

void View::updateMouseTransparency()
{
    // A nearly invisible view, with alpha below 0.01, lets mouse events through as if interaction
    // were off.
    setAttribute(Qt::WA_TransparentForMouseEvents, !interaction_ || alpha_ < 0.01);
}

void View::invalidateIntrinsicContentSize()
{
    updateGeometry();
    kit::setNeedsLayout(this);
}

QSizeF View::sizeThatFits(const QSizeF &) const
{
    const QSizeF intrinsic = intrinsicContentSize();
    const QSizeF current = frame().size();
    // Example: intrinsic (-1, 20) with a 100x40 frame gives 100x20.
    return QSizeF(intrinsic.width() >= 0 ? intrinsic.width() : current.width(),
                  intrinsic.height() >= 0 ? intrinsic.height() : current.height());
}

void View::sizeToFit()
{
    const QRectF f = frame();
    setFrame(QRectF(f.topLeft(), sizeThatFits(f.size())));
}

void View::setNeedsLayout() { kit::setNeedsLayout(this); }

void View::layoutIfNeeded() { kit::layoutIfNeeded(this); }

void View::setContentHuggingPriority(Axis axis, double priority)
{
    kit::setContentHuggingPriority(this, axis, priority);
}

void View::setContentCompressionResistancePriority(Axis axis, double priority)
{
    kit::setContentCompressionResistancePriority(this, axis, priority);
}

bool View::adoptLayoutWidth(double) { return false; }

QSize View::sizeHint() const
{
    const QSizeF s = intrinsicContentSize();
    // Qt's default hint applies only when neither axis has an intrinsic size. Otherwise a missing
    // axis counts as 0 and each axis is rounded up, so 10.2 by -1 gives 11x0.
    if (s.width() < 0 && s.height() < 0) return QWidget::sizeHint();
    return QSize(int(std::ceil(std::max(0.0, s.width()))), int(std::ceil(std::max(0.0, s.height()))));
}

QPainterPath View::outlinePath(double inset) const
{
    QPainterPath path;
    const QRectF r = bounds().adjusted(inset, inset, -inset, -inset);
    // The radius shrinks by the inset and is capped at half the smaller side, so a radius of 30 on
    // a 40-high view draws as 20.
    const double radius = std::max(0.0, std::min({cornerRadius_ - inset, r.width() / 2, r.height() / 2}));
    if (radius > 0)
        path.addRoundedRect(r, radius, radius);
    else
        path.addRect(r);
    return path;
}

void View::paintBackground(QPainter &painter)
{
    if (background_.alpha() > 0) {
        if (cornerRadius_ > 0) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(outlinePath(), background_);
        } else {
            painter.fillRect(bounds(), background_);
        }
    }
    if (borderWidth_ > 0 && borderColor_.alpha() > 0) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(borderColor_, borderWidth_);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen width, the stroke lies fully inside the bounds.
        painter.drawPath(outlinePath(borderWidth_ / 2));
        painter.restore();
    }
}

void View::paintEvent(QPaintEvent *)
{
    // With nothing visible to paint, no painter is made.
    if (background_.alpha() == 0 && (borderWidth_ <= 0 || borderColor_.alpha() == 0)) return;
    QPainter painter(this);
    paintBackground(painter);
}

void View::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMask();
    // During the engine's frame pass, layoutSubviews waits until the pass ends, so subclasses see
    // every frame applied.
    if (LayoutEngine::isApplyingFrames()) LayoutEngine::layoutSubviewsAfterPass(this);
    else layoutSubviews();
}

void View::updateMask()
{
    // The mask is a polygon of the rounded outline and cuts children too. It is cleared when
    // clipping or the radius is off, and an empty size never sets one.
    if (clips_ && cornerRadius_ > 0 && width() > 0 && height() > 0)
        setMask(QRegion(outlinePath().toFillPolygon().toPolygon()));
    else if (!mask().isEmpty())
        clearMask();
}

} // namespace kit
