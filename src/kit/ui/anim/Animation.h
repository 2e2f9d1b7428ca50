#pragma once

#include <QByteArray>
#include <QVariant>
#include <QtGlobal>

#include <functional>

class QObject;
class QWidget;

namespace kit {

using AnimationId = quint64;

// Animated changes of views, timed through kit::Clock and kit::Scheduler::main().
//
//   kit::Animation::animate(0.3, [&] {
//       kit::ui::setAlpha(label, 1.0);
//       kit::ui::setTransform(menu, QTransform().scale(0.9, 0.9).translate(280, 0));
//   }, [&](bool finished) { coverView->show(); });
//
//   kit::Animation::animateLayout(page->view(), 0.2, [&] { moveBannerConstraints(); });
//
// Inside `changes`, the animatable setters of kit/ui/anim/ViewProperties.h (setAlpha, setFrame,
// setTransform, setAnimatedProperty) record a move from the current value to the new one; after
// `changes` returns, every recorded value moves there over the duration (ease in and out).
//
// Durations are multiplied by durationFactor() (1 by default; the test main sets 0). When the
// scaled duration is 0 the new values are applied and the completion runs synchronously, before
// animate() returns (finished = true), and the result is 0. Otherwise the completion runs once,
// on the main thread, from the scheduler's timer after the last step, and never inside animate().
// A new animation of the same property of the same object takes over from the current value;
// the group that loses its last property then completes with finished = false, at once.
// A group with no recorded change still completes after its duration. Main thread only.
class Animation {
public:
    using Completion = std::function<void(bool finished)>;

    static double durationFactor();
    static void setDurationFactor(double factor); // negative values count as 0
    static double scaledDuration(double seconds);

    static AnimationId animate(double seconds, const std::function<void()> &changes, Completion completion = {});
    // Like animate(), and also moves every widget under `root` (root included) whose geometry the
    // changes altered through layout: geometries are read before `changes`, the layout is
    // flushed (posted layout requests sent, root's QLayout activated), read again, and each
    // changed widget moves from its old to its new frame. Widgets whose parent changed size are
    // left to their parent's layout.
    static AnimationId animateLayout(QWidget *root, double seconds, const std::function<void()> &changes,
                                     Completion completion = {});

    // Jumps to the end values and completes with finished = true.
    static void finish(AnimationId id);
    // Stops where it is and completes with finished = false.
    static void cancel(AnimationId id);
    static bool isRunning(AnimationId id);
    static int runningCount();
};

namespace detail {
// Used by the animatable setters: true inside the `changes` of animate().
bool isRecordingAnimation();
// Records a move of (target, key) from `from` to `to`; `apply` sets a value.
void recordAnimationTrack(QObject *target, const QByteArray &key, const QVariant &from, const QVariant &to,
                          std::function<void(QObject *, const QVariant &)> apply);
// Stops any running move of (target, key), e.g. when its value is set outside an animation.
void stopAnimationTrack(QObject *target, const QByteArray &key);
QVariant interpolate(const QVariant &from, const QVariant &to, double t);
} // namespace detail

} // namespace kit
