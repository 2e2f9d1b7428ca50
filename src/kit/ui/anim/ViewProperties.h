#pragma once

#include <QRect>
#include <QTransform>
#include <QVariant>

class QObject;
class QWidget;

// Animatable properties of views. Each setter applies its value at once, or, inside the
// `changes` of kit::Animation::animate(), moves the view there over the animation's duration.
// Setting a value outside an animation stops any running move of that property.
// Main thread only.
namespace kit::ui {

// Opacity 0…1 (through a QGraphicsOpacityEffect, removed again at 1). The view stays visible
// and keeps receiving input at any opacity.
double alpha(const QWidget *view);
void setAlpha(QWidget *view, double alpha);

// The view's geometry in its parent. On a transformed view, setFrame() sets the untransformed
// frame and the transform is applied to it again.
QRect frame(const QWidget *view);
void setFrame(QWidget *view, const QRect &frame);

// Scale and translation of a view about its centre, with the composition of QTransform:
// QTransform().scale(s, s).translate(tx, 0) maps a point p of the view to s·(p − c + t) + c.
// Widgets cannot draw scaled, so the transform moves and resizes the view's frame to the
// bounding box of its transformed untransformed frame (its content is laid out again in that
// frame). Rotation and shear are not supported. The untransformed frame is kept while the
// transform is not the identity; setting the identity restores it. A layout that sets the
// geometry of a transformed view replaces the transformed frame until the next setTransform().
QTransform transform(const QWidget *view);
void setTransform(QWidget *view, const QTransform &transform);
// The frame the view has without its transform (its frame when the transform is the identity).
QRect identityFrame(const QWidget *view);

// Any Qt property (int, double, points, sizes, rects, colours, transforms interpolate; other
// types switch at the end).
void setAnimatedProperty(QObject *object, const char *name, const QVariant &value);

} // namespace kit::ui
