/*
 * Runs eased, timed value changes as groups of tracks, one track per (object, key), driven by one
 * repeating timer on the main scheduler. While `changes` runs, animate() pushes its group onto a
 * recording stack, and the setters call recordAnimationTrack() to add tracks to the innermost
 * group. The group then either completes at once or joins the running list. Each tick interpolates
 * every track and completes the groups whose progress reaches 1.
 */
#include "kit/ui/anim/Animation.h"

#include "kit/core/Clock.h"
#include "kit/core/Timer.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QLayout>
#include <QPointer>
#include <QRect>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace kit {

namespace {

constexpr double kFrameInterval = 1.0 / 60.0;

// `apply` writes interpolated values to `target`; `identity` still matches (object, key) pairs
// after the QPointer has gone null.
struct Track {
    QPointer<QObject> target;
    const QObject *identity = nullptr; // the target's address, also once it is gone
    QByteArray key;
    QVariant from;
    QVariant to;
    std::function<void(QObject *, const QVariant &)> apply;
};

// Progress is measured from `start`, in seconds on the animation clock, over the already-scaled
// `duration`. Id 0 is never assigned because nextId starts at 1.
struct Group {
    AnimationId id = 0;
    double start = 0;
    double duration = 0;
    std::vector<Track> tracks;
    Animation::Completion completion;
};

// `running` owns groups in start order. `recording` points at groups whose `changes` are still
// executing. `interrupted` holds groups emptied during recording until the outermost animate()
// finishes recording.
struct Engine {
    double factor = 1.0;
    AnimationId nextId = 1;
    std::vector<std::unique_ptr<Group>> running;
    std::vector<Group *> recording;         // innermost last
    std::vector<std::unique_ptr<Group>> interrupted; // lost every track while recording
    Timer timer;
    std::shared_ptr<Scheduler> timerScheduler; // the one it runs on: a new main one restarts it
};

// Never destroyed: its timer must not be cancelled after the scheduler's thread is gone.
Engine &engine()
{
    static Engine *e = new Engine;
    return *e;
}

double animationNow() { return Clock::shared()->monotonicSeconds(); }

// Smoothstep, slow at both ends: t = 0.25 gives 0.0625 × 2.5 = 0.15625, and t = 0.5 gives 0.5.
double ease(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

void tick();

// Stops the timer once nothing runs. Otherwise it restarts the timer when it is inactive or bound
// to a main scheduler other than the current one.
void ensureTimer()
{
    Engine &e = engine();
    if (e.running.empty()) {
        e.timer.stop();
        e.timerScheduler.reset();
        return;
    }
    auto scheduler = Scheduler::main();
    if (e.timer.isActive() && e.timerScheduler == scheduler) return;
    e.timerScheduler = scheduler;
    e.timer.startRepeating(kFrameInterval, [] { tick(); });
}

std::unique_ptr<Group> takeRunning(AnimationId id)
{
    Engine &e = engine();
    auto it = std::find_if(e.running.begin(), e.running.end(), [id](const auto &g) { return g->id == id; });
    if (it == e.running.end()) return nullptr;
    std::unique_ptr<Group> g = std::move(*it);
    e.running.erase(it);
    return g;
}

void applyTrack(Track &t, const QVariant &value)
{
    if (t.target && t.apply) t.apply(t.target, value);
}

// The timer is updated first. The completion is moved out and the group destroyed before the
// completion runs, so the completion may start or cancel animations.
void complete(std::unique_ptr<Group> g, bool finished)
{
    ensureTimer();
    if (g && g->completion) {
        auto completion = std::move(g->completion);
        g.reset();
        completion(finished);
    }
}

// Removes (target, key) from every running group; groups left without tracks are completed
// with finished = false (later, when called while recording).
void removeRunningTrack(const QObject *target, const QByteArray &key)
{
    Engine &e = engine();
    std::vector<std::unique_ptr<Group>> emptied;
    for (auto it = e.running.begin(); it != e.running.end();) {
        auto &tracks = (*it)->tracks;
        const auto before = tracks.size();
        tracks.erase(std::remove_if(tracks.begin(), tracks.end(),
                                    [&](const Track &t) { return t.identity == target && t.key == key; }),
                     tracks.end());
        // `before` excludes groups that never had tracks; those still wait out their duration and
        // complete as finished.
        if (before && tracks.empty()) {
            emptied.push_back(std::move(*it));
            it = e.running.erase(it);
        } else {
            ++it;
        }
    }
    for (auto &g : emptied) {
        // Completing here could run a completion in the middle of another `changes`, so animate()
        // completes these once the recording stack is empty.
        if (!e.recording.empty()) e.interrupted.push_back(std::move(g));
        else complete(std::move(g), false);
    }
}

void tick()
{
    Engine &e = engine();
    const double t = animationNow();
    // Iterates over a snapshot of ids and looks each one up again, because a completion may start,
    // finish or cancel groups and so change `running`.
    std::vector<AnimationId> ids;
    ids.reserve(e.running.size());
    for (const auto &g : e.running) ids.push_back(g->id);
    for (AnimationId id : ids) {
        auto it = std::find_if(e.running.begin(), e.running.end(), [id](const auto &g) { return g->id == id; });
        if (it == e.running.end()) continue; // completed by an earlier completion
        Group &g = **it;
        // Example: start 10.0, duration 0.3 and now 10.15 give progress 0.5 and eased 0.5. ease()
        // clamps values past 1, and the 1e-9 tolerance lets a tick that lands a hair short of the
        // end still complete.
        const double progress = g.duration > 0 ? (t - g.start) / g.duration : 1.0;
        const double eased = ease(progress);
        for (auto &track : g.tracks) applyTrack(track, detail::interpolate(track.from, track.to, eased));
        if (progress >= 1.0 - 1e-9) complete(takeRunning(id), true);
    }
    ensureTimer();
}

QHash<QWidget *, QRect> geometries(QWidget *root)
{
    QHash<QWidget *, QRect> result;
    result.insert(root, root->geometry());
    const auto children = root->findChildren<QWidget *>();
    for (QWidget *w : children) result.insert(w, w->geometry());
    return result;
}

// Sends posted layout requests, activates root's own layout, then sends any requests posted
// meanwhile, so geometries read afterwards reflect the changes.
void flushLayout(QWidget *root)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (root->layout()) root->layout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

} // namespace

double Animation::durationFactor() { return engine().factor; }

void Animation::setDurationFactor(double factor) { engine().factor = std::max(0.0, factor); }

double Animation::scaledDuration(double seconds) { return std::max(0.0, seconds) * engine().factor; }

AnimationId Animation::animate(double seconds, const std::function<void()> &changes, Completion completion)
{
    Engine &e = engine();
    auto group = std::make_unique<Group>();
    group->duration = scaledDuration(seconds);
    group->completion = std::move(completion);
    // Nested animate() calls push their own groups, and the setters record into the innermost one.
    e.recording.push_back(group.get());
    if (changes) changes();
    e.recording.pop_back();

    // Only the outermost call completes the interrupted groups, once all recording has ended.
    if (e.recording.empty()) {
        auto interrupted = std::move(e.interrupted);
        e.interrupted.clear();
        for (auto &g : interrupted) complete(std::move(g), false);
    }

    // With zero duration, recordAnimationTrack() has already applied every value. Only the
    // completion remains, and it runs synchronously with finished = true; the result 0 matches no
    // running id.
    if (group->duration <= 0) {
        complete(std::move(group), true);
        return 0;
    }
    group->id = e.nextId++;
    // The start time is taken after `changes`, so a slow `changes` does not shorten the animation.
    group->start = animationNow();
    const AnimationId id = group->id;
    e.running.push_back(std::move(group));
    ensureTimer();
    return id;
}

AnimationId Animation::animateLayout(QWidget *root, double seconds, const std::function<void()> &changes,
                                     Completion completion)
{
    if (!root) return animate(seconds, changes, std::move(completion));
    // `changes` may delete root; in that case only a timed completion with no tracks remains.
    QPointer<QWidget> guard(root);
    const auto before = geometries(root);
    if (changes) changes();
    if (!guard) return animate(seconds, {}, std::move(completion));
    flushLayout(root);
    const auto after = geometries(root);

    return animate(seconds, [&] {
        for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
            QWidget *w = it.key();
            const auto old = before.constFind(w);
            // Widgets created by `changes` (absent from `before`) and widgets that did not move
            // are not animated.
            if (old == before.constEnd() || *old == *it) continue;
            QWidget *parent = w->parentWidget();
            if (w != root && parent && before.contains(parent) && before.value(parent).size() != after.value(parent).size())
                continue; // the parent's own layout places it
            // The widget is put back at its old geometry directly, outside the recorder, so the
            // first tick starts from where it was. With zero duration, the recorder then applies
            // the new geometry at once.
            w->setGeometry(*old);
            detail::recordAnimationTrack(w, "frame", *old, *it, [](QObject *o, const QVariant &v) {
                static_cast<QWidget *>(o)->setGeometry(v.toRect());
            });
        }
    }, std::move(completion));
}

void Animation::finish(AnimationId id)
{
    // The group is taken out of `running` before its completion runs, so isRunning(id) is already
    // false inside the completion.
    auto g = takeRunning(id);
    if (!g) return;
    for (auto &track : g->tracks) applyTrack(track, track.to);
    complete(std::move(g), true);
}

void Animation::cancel(AnimationId id)
{
    auto g = takeRunning(id);
    if (g) complete(std::move(g), false);
}

bool Animation::isRunning(AnimationId id)
{
    const auto &running = engine().running;
    return std::any_of(running.begin(), running.end(), [id](const auto &g) { return g->id == id; });
}

int Animation::runningCount() { return int(engine().running.size()); }

namespace detail {

bool isRecordingAnimation() { return !engine().recording.empty(); }

void recordAnimationTrack(QObject *target, const QByteArray &key, const QVariant &from, const QVariant &to,
                          std::function<void(QObject *, const QVariant &)> apply)
{
    Engine &e = engine();
    if (!target) return;
    // Any running move of the same key is removed first, so the new move starts from the caller's
    // `from` and only one group drives the key.
    removeRunningTrack(target, key);
    Group *group = e.recording.empty() ? nullptr : e.recording.back();
    // With no recording group, or a zero-duration one, the value is applied at once; the removal
    // above has still happened.
    if (!group || group->duration <= 0) {
        apply(target, to);
        return;
    }
    for (auto &t : group->tracks) {
        if (t.identity == target && t.key == key) {
            t.to = to; // set twice in one block: the last value wins, the first start stays
            return;
        }
    }
    group->tracks.push_back(Track{target, target, key, from, to, std::move(apply)});
}

void stopAnimationTrack(QObject *target, const QByteArray &key)
{
    if (target) removeRunningTrack(target, key);
}

namespace {
double lerp(double a, double b, double t) { return a + (b - a) * t; }
int lerpInt(int a, int b, double t) { return int(std::lround(lerp(a, b, t))); }
} // namespace

QVariant interpolate(const QVariant &from, const QVariant &to, double t)
{
    // At either end the stored values are returned unchanged, so the last tick lands exactly on
    // `to`.
    if (t >= 1.0) return to;
    if (t <= 0.0) return from;
    const int type = to.typeId();
    // Differing types interpolate only when both convert to double. Otherwise the result is `to`
    // for any t between 0 and 1.
    if (from.typeId() != type && !(from.canConvert<double>() && to.canConvert<double>())) return to;
    switch (type) {
    case QMetaType::Int:
        // Integers round half away from zero: 0 to 5 at t = 0.5 gives 2.5, written as 3.
        return lerpInt(from.toInt(), to.toInt(), t);
    case QMetaType::LongLong:
        return qint64(std::llround(lerp(double(from.toLongLong()), double(to.toLongLong()), t)));
    case QMetaType::Double:
    case QMetaType::Float:
        return lerp(from.toDouble(), to.toDouble(), t);
    case QMetaType::QPoint: {
        const QPoint a = from.toPoint(), b = to.toPoint();
        return QPoint(lerpInt(a.x(), b.x(), t), lerpInt(a.y(), b.y(), t));
    }
    case QMetaType::QPointF: {
        const QPointF a = from.toPointF(), b = to.toPointF();
        return QPointF(lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t));
    }
    case QMetaType::QSize: {
        const QSize a = from.toSize(), b = to.toSize();
        return QSize(lerpInt(a.width(), b.width(), t), lerpInt(a.height(), b.height(), t));
    }
    case QMetaType::QSizeF: {
        const QSizeF a = from.toSizeF(), b = to.toSizeF();
        return QSizeF(lerp(a.width(), b.width(), t), lerp(a.height(), b.height(), t));
    }
    case QMetaType::QRect: {
        const QRect a = from.toRect(), b = to.toRect();
        return QRect(lerpInt(a.x(), b.x(), t), lerpInt(a.y(), b.y(), t), lerpInt(a.width(), b.width(), t),
                     lerpInt(a.height(), b.height(), t));
    }
    case QMetaType::QRectF: {
        const QRectF a = from.toRectF(), b = to.toRectF();
        return QRectF(lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t), lerp(a.width(), b.width(), t),
                      lerp(a.height(), b.height(), t));
    }
    case QMetaType::QColor: {
        const QColor a = from.value<QColor>(), b = to.value<QColor>();
        return QColor::fromRgbF(float(lerp(a.redF(), b.redF(), t)), float(lerp(a.greenF(), b.greenF(), t)),
                                float(lerp(a.blueF(), b.blueF(), t)), float(lerp(a.alphaF(), b.alphaF(), t)));
    }
    case QMetaType::QTransform: {
        const QTransform a = from.value<QTransform>(), b = to.value<QTransform>();
        return QVariant::fromValue(QTransform(lerp(a.m11(), b.m11(), t), lerp(a.m12(), b.m12(), t),
                                              lerp(a.m13(), b.m13(), t), lerp(a.m21(), b.m21(), t),
                                              lerp(a.m22(), b.m22(), t), lerp(a.m23(), b.m23(), t),
                                              lerp(a.m31(), b.m31(), t), lerp(a.m32(), b.m32(), t),
                                              lerp(a.m33(), b.m33(), t)));
    }
    default:
        // Other numeric types pass through double and are converted back to the type of `to`.
        if (from.canConvert<double>() && to.canConvert<double>()) {
            QVariant v = lerp(from.toDouble(), to.toDouble(), t);
            v.convert(to.metaType());
            return v;
        }
        return to;
    }
}

} // namespace detail

} // namespace kit
