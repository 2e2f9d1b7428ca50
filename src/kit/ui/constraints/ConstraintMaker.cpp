/*
 * Turns builder calls into LayoutConstraint objects. Each ConstraintDescription keeps a view and a
 * list of attributes. A target call (to, toConstant, toSize or toPoint) replaces its made_ list
 * with one constraint per attribute, and the modifiers that follow edit those constraints directly
 * through friend access. ConstraintMaker keeps its descriptions in a deque, and its made() joins
 * their lists in order. The free functions run the block on a fresh maker, then activate the
 * results, match them against constraintsOf(view), or swap them for it.
 */
#include "kit/ui/constraints/ConstraintMaker.h"

#include "kit/core/Debug.h"
#include "kit/ui/constraints/Layout.h"

#include <QWidget>

namespace kit {

Anchor leftOf(QWidget *view) { return {view, Attribute::Left}; }
Anchor rightOf(QWidget *view) { return {view, Attribute::Right}; }
Anchor topOf(QWidget *view) { return {view, Attribute::Top}; }
Anchor bottomOf(QWidget *view) { return {view, Attribute::Bottom}; }
Anchor widthOf(QWidget *view) { return {view, Attribute::Width}; }
Anchor heightOf(QWidget *view) { return {view, Attribute::Height}; }
Anchor centerXOf(QWidget *view) { return {view, Attribute::CenterX}; }
Anchor centerYOf(QWidget *view) { return {view, Attribute::CenterY}; }

namespace {
bool isSize(Attribute a) { return a == Attribute::Width || a == Attribute::Height; }
} // namespace

ConstraintDescription::ConstraintDescription(QWidget *view, QList<Attribute> attributes)
    : view_(view), attributes_(std::move(attributes))
{
}

ConstraintDescription &ConstraintDescription::to(Relation relation, QWidget *target, Attribute attribute)
{
    // A second target call replaces the first call's constraints instead of adding to them. A null
    // view or target leaves the description empty.
    made_.clear();
    if (!view_ || !target) return *this;
    for (Attribute a : std::as_const(attributes_)) {
        // A plain view target pairs each attribute with the same attribute on the target:
        // edges().equalTo(page) gives top to page.top, left to page.left, and so on.
        const Attribute second = attribute == Attribute::None ? a : attribute;
        made_.append(std::make_shared<LayoutConstraint>(view_, a, relation, target, second, 1.0, 0.0, Priority::Required));
    }
    return *this;
}

ConstraintDescription &ConstraintDescription::toConstant(Relation relation, double constant)
{
    made_.clear();
    if (!view_) return *this;
    for (Attribute a : std::as_const(attributes_)) {
        // Width and height become a bare constant with no second view. Every other attribute is
        // tied to the parent's same attribute: left().equalTo(10) gives view.left = parent.left ×
        // 1 + 10. With no parent that part is skipped, so made_ can hold fewer entries than
        // attributes_.
        if (isSize(a)) {
            made_.append(std::make_shared<LayoutConstraint>(view_, a, relation, nullptr, Attribute::None, 1.0, constant,
                                                            Priority::Required));
        } else if (QWidget *parent = view_->parentWidget()) {
            made_.append(std::make_shared<LayoutConstraint>(view_, a, relation, parent, a, 1.0, constant, Priority::Required));
        } else {
            debugLine(QStringLiteral("layout: an offset from the superview needs a superview"));
        }
    }
    return *this;
}

ConstraintDescription &ConstraintDescription::toSize(Relation relation, const QSizeF &size)
{
    made_.clear();
    if (!view_) return *this;
    for (Attribute a : std::as_const(attributes_)) {
        // Attributes other than width and height are skipped without a message, so
        // top().equalTo(QSizeF(...)) makes nothing.
        if (!isSize(a)) continue;
        const double c = a == Attribute::Width ? size.width() : size.height();
        made_.append(std::make_shared<LayoutConstraint>(view_, a, relation, nullptr, Attribute::None, 1.0, c, Priority::Required));
    }
    return *this;
}

ConstraintDescription &ConstraintDescription::toPoint(Relation relation, const QPointF &offset)
{
    // Builds the parent-relative rows with a constant of 0, then overwrites it. Left, Right and
    // CenterX take x; Top, Bottom and CenterY take y; width and height keep 0.
    toConstant(relation, 0);
    for (const ConstraintRef &c : std::as_const(made_)) {
        if (c->firstAttribute() == Attribute::CenterX || c->firstAttribute() == Attribute::Left ||
            c->firstAttribute() == Attribute::Right)
            c->constant_ = offset.x();
        else if (!isSize(c->firstAttribute()))
            c->constant_ = offset.y();
    }
    return *this;
}

ConstraintDescription &ConstraintDescription::offset(double offset)
{
    for (const ConstraintRef &c : std::as_const(made_)) c->constant_ += offset;
    return *this;
}

ConstraintDescription &ConstraintDescription::insets(const EdgeInsets &insets)
{
    for (const ConstraintRef &c : std::as_const(made_)) {
        switch (c->firstAttribute()) {
        case Attribute::Top: c->constant_ += insets.top; break;
        case Attribute::Left: c->constant_ += insets.left; break;
        // Subtracting makes a positive inset pull the edge inward: a bottom inset of 8 gives
        // view.bottom = parent.bottom − 8.
        case Attribute::Bottom: c->constant_ -= insets.bottom; break;
        case Attribute::Right: c->constant_ -= insets.right; break;
        default: break;
        }
    }
    return *this;
}

ConstraintDescription &ConstraintDescription::multipliedBy(double factor)
{
    // Replaces the multiplier rather than compounding it, so calling it twice keeps only the last
    // factor.
    for (const ConstraintRef &c : std::as_const(made_)) c->multiplier_ = factor;
    return *this;
}

ConstraintDescription &ConstraintDescription::dividedBy(double divisor)
{
    // A divisor of 0 falls back to a multiplier of 1.
    return multipliedBy(divisor != 0 ? 1.0 / divisor : 1.0);
}

ConstraintDescription &ConstraintDescription::priority(double p)
{
    // Uses the same 1 to 1000 range that the LayoutConstraint constructor clamps to.
    for (const ConstraintRef &c : std::as_const(made_)) c->priority_ = std::clamp(p, 1.0, 1000.0);
    return *this;
}

ConstraintDescription &ConstraintMaker::add(QList<Attribute> attributes)
{
    // emplace_back on a deque keeps references to earlier elements valid, so descriptions returned
    // earlier in the block stay usable.
    descriptions_.emplace_back(view_, std::move(attributes));
    return descriptions_.back();
}

QList<ConstraintRef> ConstraintMaker::made() const
{
    QList<ConstraintRef> all;
    for (const ConstraintDescription &d : descriptions_) all += d.constraints();
    return all;
}

namespace {

QList<ConstraintRef> build(QWidget *view, const ConstraintBlock &block)
{
    // A null view or an empty block makes no constraints.
    if (!view || !block) return {};
    ConstraintMaker maker(view);
    block(maker);
    return maker.made();
}

} // namespace

QList<ConstraintRef> makeConstraints(QWidget *view, const ConstraintBlock &block)
{
    const QList<ConstraintRef> made = build(view, block);
    for (const ConstraintRef &c : made) c->activate();
    return made;
}

QList<ConstraintRef> updateConstraints(QWidget *view, const ConstraintBlock &block)
{
    const QList<ConstraintRef> made = build(view, block);
    const QList<ConstraintRef> existing = constraintsOf(view);
    QList<ConstraintRef> result;
    for (const ConstraintRef &c : made) {
        ConstraintRef match;
        for (const ConstraintRef &e : existing) {
            // The first similar existing constraint wins. The constant is not part of the match,
            // so it is the only value carried over. Existing constraints with no counterpart in
            // the block stay active.
            if (e->isSimilarTo(*c)) {
                match = e;
                break;
            }
        }
        if (match) {
            match->setConstant(c->constant());
            result.append(match);
        } else {
            // Constraints with no match are installed as new ones, and the result list mixes both
            // kinds in block order.
            c->activate();
            result.append(c);
        }
    }
    return result;
}

QList<ConstraintRef> remakeConstraints(QWidget *view, const ConstraintBlock &block)
{
    const QList<ConstraintRef> made = build(view, block);
    const QList<ConstraintRef> existing = constraintsOf(view);
    // New first, then the old ones go: the view stays constraint-driven throughout, so its root
    // does not change between the two steps.
    for (const ConstraintRef &c : made) c->activate();
    for (const ConstraintRef &e : existing) e->deactivate();
    return made;
}

void removeConstraints(QWidget *view)
{
    const QList<ConstraintRef> existing = constraintsOf(view);
    // Walks a copy, because deactivate() removes each constraint from the list it came from.
    for (const ConstraintRef &e : existing) e->deactivate();
}

} // namespace kit
