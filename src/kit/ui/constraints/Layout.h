#pragma once

#include "kit/ui/constraints/Constraint.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <functional>

class QWidget;

// Constraint layout: when passes run, fitting sizes, and the hook for animated relayout.
//
// A view whose constraints were made with the builder is "constraint-driven": its frame comes
// from the solver. Every other view keeps the frame code gives it. A layout root is a view that
// is not constraint-driven (a page's view, a cell's content view, a window); the constraints of
// the constraint-driven views below it, down to the next root, are solved together in the
// root's coordinates, by one solver the root keeps between passes.
//
// A pass runs:
//  - at the next turn of the event loop after anything changed (a constraint, an intrinsic
//    size, a view set to need layout);
//  - at once when a root is resized or shown, and when layoutIfNeeded() is called.
// A root hidden on purpose (hide()) waits for its pass until it is shown again, or until
// layoutIfNeeded() names it or a view inside it: it shows nothing meanwhile, and a view on its
// way out (hidden, deleted later) costs no pass. A view that joins its parent's layout (gets
// constraints there) stops being a root: its parent's root lays it out from then on.
//
//   kit::remakeConstraints(icon, …);
//   kit::layoutIfNeeded(page);             // frames are current now
//   double h = kit::fittingSize(cell->contentView(), 375).height();
//
// Main thread only.
namespace kit {

// Asks for a pass of the root that lays out `view` (and of `view` itself when it is a root).
void setNeedsLayout(QWidget *view);
// Runs every pending pass that can move `view` or anything inside it, now.
void layoutIfNeeded(QWidget *view);
// True while `view` has constraints of its own.
bool isConstraintDriven(const QWidget *view);
// The root whose solver places `view` (the nearest ancestor that is not constraint-driven);
// null for a view without a parent.
QWidget *layoutRootOf(const QWidget *view);

// The smallest size of `root` (a layout root, such as a cell's content view) that its
// constraints allow at the given width; with width < 0 the width is compressed too. The
// root's frame is not changed.
QSizeF fittingSize(QWidget *root, double width = -1);

// How hard a view keeps to its intrinsic size: hugging resists growing (default Low, 250),
// compression resistance resists shrinking (default High, 750).
void setContentHuggingPriority(QWidget *view, Axis axis, double priority);
void setContentCompressionResistancePriority(QWidget *view, Axis axis, double priority);
double contentHuggingPriority(const QWidget *view, Axis axis);
double contentCompressionResistancePriority(const QWidget *view, Axis axis);

// The constraints a view holds as first view, in the order they were made.
QList<ConstraintRef> constraintsOf(const QWidget *view);

// Animated relayout: runs the pass of the root that lays out `view`, and moves the views whose
// frames change over `duration` seconds. By default kit::Animation moves them (so its duration
// factor applies: with factor 0 the frames jump and `completion` runs before animateLayout()
// returns); an animator installed with setLayoutAnimator() replaces it: it receives the frame
// changes, moves the views (ending exactly at `to`, through setFrame()) and calls `done` once.
// With duration 0 the frames jump at once.
//
//   kit::updateConstraints(banner, [&](kit::ConstraintMaker &make) {
//       make.bottom().equalTo(kit::topOf(page)).offset(45);
//   });
//   kit::animateLayout(page, 0.2);
struct FrameChange {
    QPointer<QWidget> view;
    QRectF from;
    QRectF to;
};
using LayoutAnimator =
    std::function<void(const QList<FrameChange> &changes, double duration, std::function<void()> done)>;
// Null restores the default.
void setLayoutAnimator(LayoutAnimator animator);
void animateLayout(QWidget *view, double duration, std::function<void()> completion = {});

} // namespace kit
