#include "kit/ui/constraints/Layout.h"

#include "kit/core/Debug.h"
#include "kit/ui/anim/Animation.h"
#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/constraints/LayoutEngine.h"
#include "kit/ui/constraints/LinearSystem.h"
#include "kit/ui/views/View.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kit {

namespace {

enum RowKind : int {
    UserRow = 0,
    PinLeft, PinTop, PinWidth, PinHeight,
    HugWidth, KeepWidth, HugHeight, KeepHeight,
    RootLeft, RootTop, RootWidth, RootHeight,
};

struct Vars {
    int left = -1, top = -1, width = -1, height = -1;
};

struct RootState {
    detail::LinearSystem system;
    QHash<const QWidget *, Vars> vars;
    QHash<quint64, detail::Row> rows;
    QHash<QPair<quintptr, int>, quint64> keys;
    quint64 nextKey = 1;

    quint64 keyFor(const void *owner, int kind)
    {
        const auto k = qMakePair(quintptr(owner), kind);
        auto it = keys.find(k);
        if (it != keys.end()) return *it;
        return *keys.insert(k, nextKey++);
    }
};

struct WidgetData {
    QList<ConstraintRef> constraints;
    double hugging[2] = {Priority::Low, Priority::Low};
    double keeping[2] = {Priority::High, Priority::High};
    std::unique_ptr<RootState> root;
    bool filtered = false;
};

// Never destroyed: a widget still alive when the process's statics go (a window the exit
// leaves to the system) drops its data through this table, and its data stays reachable.
QHash<const QWidget *, WidgetData *> &g_data = *new QHash<const QWidget *, WidgetData *>;
QList<QPointer<QWidget>> g_dirty;
bool g_posted = false;
int g_applying = 0;
QList<QPointer<View>> g_resizedWhileApplying; // views resized while a pass moved views
QSet<const QWidget *> g_passing;
LayoutAnimator g_animator;

const QEvent::Type kLayoutEvent = QEvent::Type(QEvent::registerEventType());

WidgetData *findData(const QWidget *w) { return g_data.value(w, nullptr); }

WidgetData &dataOf(QWidget *w)
{
    auto it = g_data.find(w);
    if (it != g_data.end()) return **it;
    auto *d = new WidgetData;
    g_data.insert(w, d);
    QObject::connect(w, &QObject::destroyed, &LayoutEngine::instance(), [w] {
        delete g_data.take(w);
        g_passing.remove(w);
    });
    return *d;
}

void watch(QWidget *w)
{
    WidgetData &d = dataOf(w);
    if (d.filtered) return;
    d.filtered = true;
    w->installEventFilter(&LayoutEngine::instance());
}

int axisIndex(Axis axis) { return axis == Axis::Horizontal ? 0 : 1; }

int depthOf(const QWidget *w)
{
    int depth = 0;
    for (const QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) ++depth;
    return depth;
}

// The terms of an attribute of a view, in root coordinates.
void addAttribute(QList<detail::Term> &terms, double &constant, const Vars &v, Attribute a, double factor)
{
    Q_UNUSED(constant);
    switch (a) {
    case Attribute::Left: terms.append({v.left, factor}); break;
    case Attribute::Top: terms.append({v.top, factor}); break;
    case Attribute::Width: terms.append({v.width, factor}); break;
    case Attribute::Height: terms.append({v.height, factor}); break;
    case Attribute::Right: terms.append({v.left, factor}); terms.append({v.width, factor}); break;
    case Attribute::Bottom: terms.append({v.top, factor}); terms.append({v.height, factor}); break;
    case Attribute::CenterX: terms.append({v.left, factor}); terms.append({v.width, factor / 2}); break;
    case Attribute::CenterY: terms.append({v.top, factor}); terms.append({v.height, factor / 2}); break;
    case Attribute::None: break;
    }
}

detail::Row makeRow(QList<detail::Term> terms, double constant, Relation relation, double priority)
{
    detail::Row row;
    row.terms = std::move(terms);
    row.constant = constant;
    row.relation = relation;
    row.priority = priority;
    return row;
}

struct Measure {
    bool active = false;
    double width = -1;
};

enum class Apply { Now, Collect, None };

struct PassResult {
    QRectF rootFrame;
    QList<FrameChange> changes;
};

class Pass {
public:
    Pass(QWidget *root, RootState &state) : root_(root), st_(state) {}

    void collect(QWidget *parent)
    {
        for (QObject *o : parent->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (!w || w->isWindow() || !isConstraintDriven(w)) continue;
            driven_.append(w);
            drivenSet_.insert(w);
            collect(w);
        }
    }

    bool isEmpty() const { return driven_.isEmpty(); }
    const QList<QWidget *> &driven() const { return driven_; }

    void build(const Measure &measure)
    {
        rows_.clear();
        present_.clear();
        const Vars r = vars(root_);
        const QRectF rf = frameOf(root_);
        addRow(root_, RootLeft, makeRow({{r.left, 1}}, 0, Relation::Equal, Priority::Required));
        addRow(root_, RootTop, makeRow({{r.top, 1}}, 0, Relation::Equal, Priority::Required));
        if (measure.active) {
            if (measure.width >= 0)
                addRow(root_, RootWidth, makeRow({{r.width, 1}}, -measure.width, Relation::Equal, Priority::Required));
            else
                addRow(root_, RootWidth, makeRow({{r.width, 1}}, 0, Relation::Equal, Priority::FittingSize));
            addRow(root_, RootHeight, makeRow({{r.height, 1}}, 0, Relation::Equal, Priority::FittingSize));
        } else {
            addRow(root_, RootWidth, makeRow({{r.width, 1}}, -rf.width(), Relation::Equal, Priority::Required));
            addRow(root_, RootHeight, makeRow({{r.height, 1}}, -rf.height(), Relation::Equal, Priority::Required));
        }
        for (QWidget *w : std::as_const(driven_)) {
            const Vars v = vars(w);
            if (auto *view = qobject_cast<View *>(w)) {
                const QSizeF s = view->intrinsicContentSize();
                const WidgetData *d = findData(w);
                if (s.width() >= 0) {
                    addRow(w, HugWidth, makeRow({{v.width, 1}}, -s.width(), Relation::LessOrEqual, d->hugging[0]));
                    addRow(w, KeepWidth, makeRow({{v.width, 1}}, -s.width(), Relation::GreaterOrEqual, d->keeping[0]));
                }
                if (s.height() >= 0) {
                    addRow(w, HugHeight, makeRow({{v.height, 1}}, -s.height(), Relation::LessOrEqual, d->hugging[1]));
                    addRow(w, KeepHeight, makeRow({{v.height, 1}}, -s.height(), Relation::GreaterOrEqual, d->keeping[1]));
                }
            }
            for (const ConstraintRef &c : findData(w)->constraints) addConstraint(*c, v);
        }
    }

    // Rows go in and out in key order (the order in which their views and constraints were
    // first met), so that the same layout always reaches the same answer: where constraints of
    // equal priority conflict, the solver's choice depends on that order. Every row that went or
    // changed leaves first: a new row meets only rows of this pass, never the old form of one
    // changed with it (which it may contradict, and would be left out for).
    void sync()
    {
        QList<quint64> leaving;
        for (auto it = st_.rows.cbegin(); it != st_.rows.cend(); ++it) {
            const auto now = rows_.constFind(it.key());
            if (now == rows_.cend() || !(*now == *it)) leaving.append(it.key());
        }
        std::sort(leaving.begin(), leaving.end());
        for (quint64 key : std::as_const(leaving)) {
            st_.system.remove(key);
            st_.rows.remove(key);
        }
        for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) {
            if (st_.rows.contains(it.key())) continue; // unchanged
            if (st_.system.add(it.key(), *it))
                st_.rows.insert(it.key(), *it);
            else
                debugLine(QStringLiteral("layout: a required constraint contradicts the others and is left out"));
        }
        // Forget variables of views no longer in the system (no row uses them any more).
        for (auto it = st_.vars.begin(); it != st_.vars.end();) {
            if (present_.contains(it.key())) {
                ++it;
                continue;
            }
            for (int v : {it->left, it->top, it->width, it->height}) st_.system.releaseVariable(v);
            it = st_.vars.erase(it);
        }
    }

    QRectF solvedRect(const QWidget *w) const
    {
        const Vars v = st_.vars.value(w);
        return QRectF(st_.system.value(v.left), st_.system.value(v.top), st_.system.value(v.width),
                      st_.system.value(v.height));
    }

    // Frame of a driven view in its parent's coordinates.
    QRectF solvedFrame(const QWidget *w) const
    {
        QRectF abs = solvedRect(w);
        const QWidget *p = w->parentWidget();
        if (p && p != root_) abs.translate(-solvedRect(p).topLeft());
        return abs;
    }

private:
    Vars vars(const QWidget *w)
    {
        present_.insert(w);
        auto it = st_.vars.find(w);
        if (it != st_.vars.end()) return *it;
        Vars v;
        v.left = st_.system.newVariable();
        v.top = st_.system.newVariable();
        v.width = st_.system.newVariable();
        v.height = st_.system.newVariable();
        st_.vars.insert(w, v);
        return v;
    }

    void addRow(const void *owner, int kind, const detail::Row &row) { rows_.insert(st_.keyFor(owner, kind), row); }

    // A view that the solver does not place: its frame is fixed, relative to its parent when
    // that is in the system (so it moves with it), else in root coordinates.
    void pin(QWidget *s)
    {
        if (s == root_ || drivenSet_.contains(s) || pinned_.contains(s)) return;
        pinned_.insert(s);
        const Vars v = vars(s);
        const QRectF f = frameOf(s);
        QWidget *p = s->parentWidget();
        if (p && (p == root_ || root_->isAncestorOf(s))) {
            pin(p);
            const Vars pv = vars(p);
            addRow(s, PinLeft, makeRow({{v.left, 1}, {pv.left, -1}}, -f.x(), Relation::Equal, Priority::Required));
            addRow(s, PinTop, makeRow({{v.top, 1}, {pv.top, -1}}, -f.y(), Relation::Equal, Priority::Required));
        } else {
            const QPointF at = QPointF(s->mapToGlobal(QPoint(0, 0)) - root_->mapToGlobal(QPoint(0, 0)));
            addRow(s, PinLeft, makeRow({{v.left, 1}}, -at.x(), Relation::Equal, Priority::Required));
            addRow(s, PinTop, makeRow({{v.top, 1}}, -at.y(), Relation::Equal, Priority::Required));
        }
        addRow(s, PinWidth, makeRow({{v.width, 1}}, -f.width(), Relation::Equal, Priority::Required));
        addRow(s, PinHeight, makeRow({{v.height, 1}}, -f.height(), Relation::Equal, Priority::Required));
    }

    void addConstraint(const LayoutConstraint &c, const Vars &first)
    {
        QList<detail::Term> terms;
        double constant = 0;
        addAttribute(terms, constant, first, c.firstAttribute(), 1);
        if (QWidget *second = c.secondView()) {
            pin(second);
            addAttribute(terms, constant, vars(second), c.secondAttribute(), -c.multiplier());
        }
        constant -= c.constant();
        addRow(&c, UserRow, makeRow(std::move(terms), constant, c.relation(), c.priority()));
    }

    QWidget *root_;
    RootState &st_;
    QList<QWidget *> driven_;
    QSet<const QWidget *> drivenSet_;
    QSet<const QWidget *> pinned_;
    QSet<const QWidget *> present_;
    QMap<quint64, detail::Row> rows_;
};

// Solves the root's constraints; applies the frames, collects them, or only measures.
PassResult runPass(QWidget *root, Apply apply, const Measure &measure, bool fromOwnResize)
{
    PassResult result;
    g_dirty.removeAll(QPointer<QWidget>(root));
    WidgetData &rd = dataOf(root);
    watch(root);
    Pass pass(root, [&]() -> RootState & {
        if (!rd.root) rd.root = std::make_unique<RootState>();
        return *rd.root;
    }());
    pass.collect(root);
    if (pass.isEmpty() && rd.root->rows.isEmpty() && !measure.active) {
        if (apply == Apply::Now && !fromOwnResize)
            if (auto *v = qobject_cast<View *>(root)) LayoutEngine::callLayoutSubviews(v);
        return result;
    }
    g_passing.insert(root);
    // A wrapping label's height follows the width a pass gives it: solve again until every such
    // view has adopted its width (twice is the usual case).
    for (int round = 0; round < 4; ++round) {
        pass.build(measure);
        pass.sync();
        rd.root->system.solve();
        bool adopted = false;
        for (QWidget *w : pass.driven())
            if (auto *v = qobject_cast<View *>(w))
                adopted |= v->adoptLayoutWidth(std::max(0.0, pass.solvedRect(w).width()));
        if (!adopted) break;
    }
    result.rootFrame = pass.solvedRect(root);
    if (apply != Apply::None) {
        QList<QPointer<View>> changed; // a view's layoutSubviews may delete another one
        ++g_applying;
        for (QWidget *w : pass.driven()) {
            const QRectF to = pass.solvedFrame(w);
            const QRectF from = frameOf(w);
            if (to == from) continue;
            if (apply == Apply::Collect) {
                result.changes.append({QPointer<QWidget>(w), from, to});
            } else {
                const bool resized = from.size() != to.size();
                setFrame(w, to);
                if (auto *v = qobject_cast<View *>(w); v && resized) changed.append(v);
            }
        }
        --g_applying;
        g_passing.remove(root);
        if (g_applying == 0)
            for (const QPointer<View> &v : std::exchange(g_resizedWhileApplying, {}))
                if (v && !changed.contains(v)) changed.append(v);
        QPointer<QWidget> guard(root);
        for (const QPointer<View> &v : std::as_const(changed))
            if (v) LayoutEngine::callLayoutSubviews(v);
        if (apply == Apply::Now && !fromOwnResize && guard)
            if (auto *v = qobject_cast<View *>(guard.data())) LayoutEngine::callLayoutSubviews(v);
    }
    g_passing.remove(root);
    return result;
}

QWidget *passRootFor(QWidget *view)
{
    if (!view) return nullptr;
    return isConstraintDriven(view) ? layoutRootOf(view) : view;
}

void postPass()
{
    if (g_posted) return;
    g_posted = true;
    QCoreApplication::postEvent(&LayoutEngine::instance(), new QEvent(kLayoutEvent));
}

// A view that was the root of its subviews' layout and has since been placed by constraints in
// its parent: the parent's root lays it out with its subviews now (its constraints asked for
// that pass), so its own pass is dropped with the solver it kept. Run, the stale pass would
// solve the same subviews again and call the view's layoutSubviews() once more.
bool joinedParentLayout(QWidget *w)
{
    if (!isConstraintDriven(w) || !layoutRootOf(w)) return false;
    g_dirty.removeAll(QPointer<QWidget>(w));
    if (WidgetData *d = findData(w); d && !g_passing.contains(w)) d->root.reset();
    return true;
}

// A root hidden on purpose shows nothing: its pass waits until it is shown again (or laid out
// by name, or with a view inside it), and is never run for a view on its way out (a replaced
// card, hidden and deleted later, whose constraints were taken away).
bool isPutAway(const QWidget *root)
{
    return root->isHidden() && root->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// Runs the pending passes that `accept` picks, outermost roots first.
template <class Pred>
void runDirty(Pred accept)
{
    for (int guard = 0; guard < 64; ++guard) {
        QList<QPointer<QWidget>> picked;
        for (const QPointer<QWidget> &w : std::as_const(g_dirty))
            if (w && accept(w.data())) picked.append(w);
        g_dirty.removeAll(QPointer<QWidget>());
        if (picked.isEmpty()) return;
        std::stable_sort(picked.begin(), picked.end(),
                         [](const QPointer<QWidget> &a, const QPointer<QWidget> &b) { return depthOf(a) < depthOf(b); });
        for (const QPointer<QWidget> &w : std::as_const(picked)) {
            if (!w || !g_dirty.contains(w)) continue;
            if (joinedParentLayout(w)) continue;
            runPass(w, Apply::Now, {}, false);
        }
    }
}

} // namespace

// ---- LayoutConstraint ----

LayoutConstraint::LayoutConstraint(QWidget *first, Attribute firstAttribute, Relation relation, QWidget *second,
                                   Attribute secondAttribute, double multiplier, double constant, double priority)
    : first_(first), firstAttribute_(firstAttribute), relation_(relation), second_(second),
      secondAttribute_(second ? secondAttribute : Attribute::None), multiplier_(multiplier), constant_(constant),
      priority_(std::clamp(priority, 1.0, 1000.0))
{
}

void LayoutConstraint::touch()
{
    ++version_;
    if (active_ && first_) setNeedsLayout(first_);
}

void LayoutConstraint::setConstant(double constant)
{
    if (constant_ == constant) return;
    constant_ = constant;
    touch();
}

void LayoutConstraint::setPriority(double priority)
{
    priority = std::clamp(priority, 1.0, 1000.0);
    if (priority_ == priority) return;
    priority_ = priority;
    touch();
}

void LayoutConstraint::activate()
{
    if (active_ || !first_) return;
    WidgetData &d = dataOf(first_);
    d.constraints.append(shared_from_this());
    active_ = true;
    watch(first_);
    setNeedsLayout(first_);
    if (first_->parentWidget()) setNeedsLayout(first_->parentWidget());
}

void LayoutConstraint::deactivate()
{
    if (!active_) return;
    active_ = false;
    if (!first_) return;
    // Layout the root that held it, before it loses the view (when the last constraint goes).
    setNeedsLayout(first_);
    if (WidgetData *d = findData(first_)) d->constraints.removeAll(shared_from_this());
    setNeedsLayout(first_);
}

bool LayoutConstraint::isSimilarTo(const LayoutConstraint &o) const
{
    return first_ == o.first_ && firstAttribute_ == o.firstAttribute_ && relation_ == o.relation_ &&
           second_ == o.second_ && secondAttribute_ == o.secondAttribute_ && multiplier_ == o.multiplier_ &&
           priority_ == o.priority_;
}

// ---- engine ----

LayoutEngine &LayoutEngine::instance()
{
    static LayoutEngine *engine = new LayoutEngine; // lives as long as the process
    return *engine;
}

bool LayoutEngine::isApplyingFrames() { return g_applying > 0; }

void LayoutEngine::layoutSubviewsAfterPass(View *view)
{
    if (view && !g_resizedWhileApplying.contains(view)) g_resizedWhileApplying.append(view);
}

void LayoutEngine::callLayoutSubviews(View *view)
{
    if (view) view->callLayoutSubviews();
}

bool LayoutEngine::event(QEvent *event)
{
    if (event->type() == kLayoutEvent) {
        g_posted = false;
        runDirty([](QWidget *root) { return !isPutAway(root); });
        return true;
    }
    return QObject::event(event);
}

bool LayoutEngine::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w) return false;
    switch (event->type()) {
    case QEvent::Resize:
        if (!isConstraintDriven(w) && !g_passing.contains(w)) {
            WidgetData *d = findData(w);
            if (d && d->root) runPass(w, Apply::Now, {}, true);
        }
        break;
    case QEvent::Show:
        if (g_dirty.contains(QPointer<QWidget>(w))) layoutIfNeeded(w);
        break;
    case QEvent::ParentChange:
        if (isConstraintDriven(w)) setNeedsLayout(w);
        break;
    default:
        break;
    }
    return false;
}

// ---- public functions ----

bool isConstraintDriven(const QWidget *view)
{
    const WidgetData *d = findData(view);
    return d && !d->constraints.isEmpty();
}

QWidget *layoutRootOf(const QWidget *view)
{
    if (!view) return nullptr;
    QWidget *p = view->parentWidget();
    while (p && isConstraintDriven(p)) {
        if (!p->parentWidget()) return p;
        p = p->parentWidget();
    }
    return p;
}

void setNeedsLayout(QWidget *view)
{
    QWidget *root = passRootFor(view);
    if (!root || g_passing.contains(root)) return;
    watch(root);
    if (!g_dirty.contains(QPointer<QWidget>(root))) g_dirty.append(root);
    postPass();
}

// Hidden widgets get their resize events only when shown; layout needs them now.
static void deliverPendingResizes(QWidget *w)
{
    if (w->testAttribute(Qt::WA_PendingMoveEvent)) {
        w->setAttribute(Qt::WA_PendingMoveEvent, false);
        QMoveEvent e(w->pos(), w->pos());
        QCoreApplication::sendEvent(w, &e);
    }
    if (w->testAttribute(Qt::WA_PendingResizeEvent)) {
        w->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent e(w->size(), QSize());
        QCoreApplication::sendEvent(w, &e);
    }
    // A resize handler may delete a sibling (or add one): walk a guarded copy of the children.
    QList<QPointer<QWidget>> children;
    for (QObject *o : w->children())
        if (auto *c = qobject_cast<QWidget *>(o); c && !c->isWindow()) children.append(c);
    for (const QPointer<QWidget> &c : std::as_const(children))
        if (c) deliverPendingResizes(c);
}

void layoutIfNeeded(QWidget *view)
{
    if (!view) return;
    deliverPendingResizes(view);
    runDirty([view](QWidget *root) {
        return root == view || root->isAncestorOf(view) || (view->isAncestorOf(root) && !isPutAway(root));
    });
}

QSizeF fittingSize(QWidget *root, double width)
{
    if (!root) return {};
    // Pending passes above the root may still move what it refers to.
    runDirty([root](QWidget *r) { return r != root && r->isAncestorOf(root); });
    Measure m;
    m.active = true;
    m.width = width;
    const PassResult r = runPass(root, Apply::None, m, false);
    // The measuring rows stay in the root's solver until its next pass restores its size.
    setNeedsLayout(root);
    return QSizeF(std::max(0.0, r.rootFrame.width()), std::max(0.0, r.rootFrame.height()));
}

void setContentHuggingPriority(QWidget *view, Axis axis, double p)
{
    if (!view) return;
    dataOf(view).hugging[axisIndex(axis)] = std::clamp(p, 1.0, 1000.0);
    setNeedsLayout(view);
}

void setContentCompressionResistancePriority(QWidget *view, Axis axis, double p)
{
    if (!view) return;
    dataOf(view).keeping[axisIndex(axis)] = std::clamp(p, 1.0, 1000.0);
    setNeedsLayout(view);
}

double contentHuggingPriority(const QWidget *view, Axis axis)
{
    const WidgetData *d = findData(view);
    return d ? d->hugging[axisIndex(axis)] : Priority::Low;
}

double contentCompressionResistancePriority(const QWidget *view, Axis axis)
{
    const WidgetData *d = findData(view);
    return d ? d->keeping[axisIndex(axis)] : Priority::High;
}

QList<ConstraintRef> constraintsOf(const QWidget *view)
{
    const WidgetData *d = findData(view);
    return d ? d->constraints : QList<ConstraintRef>();
}

void setLayoutAnimator(LayoutAnimator animator) { g_animator = std::move(animator); }

namespace {

// The animation module moves the views (rounded frames); the exact frames land at the end.
void animateWithAnimationModule(const QList<FrameChange> &changes, double duration, std::function<void()> done)
{
    Animation::animate(
        duration,
        [&changes] {
            for (const FrameChange &c : changes)
                if (c.view) ui::setFrame(c.view, roundedFrame(c.to));
        },
        [changes, done](bool finished) {
            // Taken over by a newer animation: that one places the views.
            if (finished)
                for (const FrameChange &c : changes)
                    if (c.view) kit::setFrame(c.view, c.to);
            if (done) done();
        });
}

} // namespace

void animateLayout(QWidget *view, double duration, std::function<void()> completion)
{
    QWidget *root = passRootFor(view);
    if (!root) {
        if (completion) completion();
        return;
    }
    runDirty([root](QWidget *r) { return r != root && r->isAncestorOf(root); });
    if (!(duration > 0)) {
        runPass(root, Apply::Now, {}, false);
        if (completion) completion();
        return;
    }
    const PassResult r = runPass(root, Apply::Collect, {}, false);
    if (r.changes.isEmpty()) {
        if (completion) completion();
        return;
    }
    QPointer<QWidget> guard(root);
    auto done = [guard, completion] {
        if (guard)
            if (auto *v = qobject_cast<View *>(guard.data())) LayoutEngine::callLayoutSubviews(v);
        if (completion) completion();
    };
    if (g_animator)
        g_animator(r.changes, duration, done);
    else
        animateWithAnimationModule(r.changes, duration, done);
}

} // namespace kit
