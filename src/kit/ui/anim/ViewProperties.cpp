/*
 * Implements animatable view properties on top of the animation recorder. Each setter reads the
 * current value, and set() then either records a track or stops any running track and applies the
 * value at once. Opacity lives in a QGraphicsOpacityEffect. A transform is emulated by storing the
 * untransformed frame and the transform as dynamic properties and giving the widget the
 * transformed bounding box; applyFrame() reads the same properties, so a frame change on a
 * transformed view applies the transform again.
 */
#include "kit/ui/anim/ViewProperties.h"

#include "kit/ui/anim/Animation.h"

#include <QGraphicsOpacityEffect>
#include <QVariant>

#include <algorithm>
#include <QWidget>

#include <cmath>

namespace kit::ui {

namespace {

constexpr const char *kIdentityFrame = "kit.identityFrame";
constexpr const char *kTransform = "kit.transform";

void applyAlpha(QWidget *view, double value)
{
    value = std::clamp(value, 0.0, 1.0);
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    // At full opacity the effect is removed, so the view draws without it.
    if (value >= 1.0) {
        if (effect) view->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        if (view->graphicsEffect()) return; // another effect is in charge of this view
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(value);
}

// Example: the identity frame (0, 0, 100, 50) scaled by 0.5 about its centre (50, 25) maps to (25,
// 12.5, 50, 25), which rounds to QRect(25, 13, 50, 25).
QRect transformedFrame(const QRect &identity, const QTransform &t)
{
    const QPointF c = QRectF(identity).center();
    const QTransform about = QTransform::fromTranslate(-c.x(), -c.y()) * t * QTransform::fromTranslate(c.x(), c.y());
    const QRectF mapped = about.mapRect(QRectF(identity));
    return QRect(int(std::lround(mapped.x())), int(std::lround(mapped.y())), int(std::lround(mapped.width())),
                 int(std::lround(mapped.height())));
}

void applyTransform(QWidget *view, const QTransform &t)
{
    const QVariant stored = view->property(kIdentityFrame);
    if (t.isIdentity()) {
        if (stored.isValid()) {
            view->setProperty(kIdentityFrame, QVariant());
            view->setProperty(kTransform, QVariant());
            view->setGeometry(stored.toRect());
        }
        return;
    }
    // The first non-identity transform captures the current geometry as the untransformed frame.
    // Later transforms reuse the stored frame, so they do not compound.
    const QRect identity = stored.isValid() ? stored.toRect() : view->geometry();
    view->setProperty(kIdentityFrame, identity);
    view->setProperty(kTransform, QVariant::fromValue(t));
    view->setGeometry(transformedFrame(identity, t));
}

void applyFrame(QWidget *view, const QRect &frame)
{
    const QVariant stored = view->property(kIdentityFrame);
    // On a transformed view, the new frame replaces the stored untransformed frame and the current
    // transform is applied to it.
    if (stored.isValid()) {
        view->setProperty(kIdentityFrame, frame);
        view->setGeometry(transformedFrame(frame, transform(view)));
    } else {
        view->setGeometry(frame);
    }
}

template <class Apply>
void set(QObject *target, const QByteArray &key, const QVariant &from, const QVariant &to, Apply apply)
{
    // A direct set also stops any running move of the key, so the next tick does not overwrite the
    // value.
    if (detail::isRecordingAnimation()) {
        detail::recordAnimationTrack(target, key, from, to, apply);
    } else {
        detail::stopAnimationTrack(target, key);
        apply(target, to);
    }
}

} // namespace

double alpha(const QWidget *view)
{
    if (!view) return 1.0;
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void setAlpha(QWidget *view, double value)
{
    if (!view) return;
    set(view, "alpha", alpha(view), value,
        [](QObject *o, const QVariant &v) { applyAlpha(static_cast<QWidget *>(o), v.toDouble()); });
}

QRect frame(const QWidget *view) { return view ? view->geometry() : QRect(); }

void setFrame(QWidget *view, const QRect &value)
{
    if (!view) return;
    const QVariant stored = view->property(kIdentityFrame);
    // A frame move starts from the untransformed frame, which is what applyFrame() takes.
    const QRect from = stored.isValid() ? stored.toRect() : view->geometry();
    set(view, "frame", from, value,
        [](QObject *o, const QVariant &v) { applyFrame(static_cast<QWidget *>(o), v.toRect()); });
}

QTransform transform(const QWidget *view)
{
    if (!view) return {};
    const QVariant t = view->property(kTransform);
    return t.isValid() ? t.value<QTransform>() : QTransform();
}

void setTransform(QWidget *view, const QTransform &value)
{
    if (!view) return;
    set(view, "transform", QVariant::fromValue(transform(view)), QVariant::fromValue(value),
        [](QObject *o, const QVariant &v) { applyTransform(static_cast<QWidget *>(o), v.value<QTransform>()); });
}

QRect identityFrame(const QWidget *view)
{
    if (!view) return {};
    const QVariant stored = view->property(kIdentityFrame);
    return stored.isValid() ? stored.toRect() : view->geometry();
}

void setAnimatedProperty(QObject *object, const char *name, const QVariant &value)
{
    if (!object) return;
    // The prefix keeps property tracks apart from the "alpha", "frame" and "transform" keys.
    // `prop` is copied into the lambda because `name` may not live as long as the animation.
    const QByteArray key = QByteArray("property:") + name;
    const QByteArray prop(name);
    set(object, key, object->property(name), value,
        [prop](QObject *o, const QVariant &v) { o->setProperty(prop.constData(), v); });
}

} // namespace kit::ui
