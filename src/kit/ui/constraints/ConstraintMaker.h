#pragma once

#include "kit/ui/Geometry.h"
#include "kit/ui/constraints/Constraint.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <deque>
#include <functional>
#include <initializer_list>

class QWidget;

// The constraint builder: make, update and remake a view's constraints.
//
//   kit::makeConstraints(contentLabel, [&](kit::ConstraintMaker &make) {
//       make.left().equalTo(kit::leftOf(card)).offset(15);
//       make.top().equalTo(kit::topOf(card)).offset(13);
//       make.right().lessThanOrEqualTo(kit::leftOf(timeLabel)).offset(-10);
//       make.height().equalTo(19);
//   });
//   kit::makeConstraints(table, [&](kit::ConstraintMaker &make) { make.edges().equalTo(page); });
//   // later: the same relations with new constants
//   kit::updateConstraints(table, [&](kit::ConstraintMaker &make) {
//       make.edges().equalTo(page).insets({45, 0, 0, 0});
//   });
//
// Targets: a view (its same attribute), an anchor (another attribute of a view), or a number.
// A number is a constant for width and height; for every other attribute it is an offset from
// the same attribute of the superview (left().equalTo(10) is "10 right of the superview's
// left"). Composite attributes (edges, size, center) make one constraint per part.
//
// make  - adds the constraints.
// update - for each constraint similar to one the view already holds (same views, attributes,
//          relation, multiplier and priority), changes that one's constant; adds the others.
// remake - removes every constraint the view holds, then makes these.
//
// Each returns the view's constraints from this call, in order (for update: the existing ones
// it changed, or the new ones). Keep them to change a constant later. Main thread only.
namespace kit {

struct Anchor {
    QWidget *view = nullptr;
    Attribute attribute = Attribute::None;
};

Anchor leftOf(QWidget *view);
Anchor rightOf(QWidget *view);
Anchor topOf(QWidget *view);
Anchor bottomOf(QWidget *view);
Anchor widthOf(QWidget *view);
Anchor heightOf(QWidget *view);
Anchor centerXOf(QWidget *view);
Anchor centerYOf(QWidget *view);

class ConstraintDescription {
public:
    ConstraintDescription(QWidget *view, QList<Attribute> attributes);

    // More attributes for the same target, before it is given: make.left().right().equalTo(v).
    ConstraintDescription &left() { return also(Attribute::Left); }
    ConstraintDescription &right() { return also(Attribute::Right); }
    ConstraintDescription &top() { return also(Attribute::Top); }
    ConstraintDescription &bottom() { return also(Attribute::Bottom); }
    ConstraintDescription &width() { return also(Attribute::Width); }
    ConstraintDescription &height() { return also(Attribute::Height); }
    ConstraintDescription &centerX() { return also(Attribute::CenterX); }
    ConstraintDescription &centerY() { return also(Attribute::CenterY); }

    ConstraintDescription &equalTo(QWidget *view) { return to(Relation::Equal, view, Attribute::None); }
    ConstraintDescription &equalTo(const Anchor &anchor) { return to(Relation::Equal, anchor.view, anchor.attribute); }
    ConstraintDescription &equalTo(double constant) { return toConstant(Relation::Equal, constant); }
    ConstraintDescription &equalTo(const QSizeF &size) { return toSize(Relation::Equal, size); }
    ConstraintDescription &equalTo(const QPointF &offset) { return toPoint(Relation::Equal, offset); }
    ConstraintDescription &greaterThanOrEqualTo(QWidget *view) { return to(Relation::GreaterOrEqual, view, Attribute::None); }
    ConstraintDescription &greaterThanOrEqualTo(const Anchor &a) { return to(Relation::GreaterOrEqual, a.view, a.attribute); }
    ConstraintDescription &greaterThanOrEqualTo(double constant) { return toConstant(Relation::GreaterOrEqual, constant); }
    ConstraintDescription &greaterThanOrEqualTo(const QSizeF &size) { return toSize(Relation::GreaterOrEqual, size); }
    ConstraintDescription &lessThanOrEqualTo(QWidget *view) { return to(Relation::LessOrEqual, view, Attribute::None); }
    ConstraintDescription &lessThanOrEqualTo(const Anchor &a) { return to(Relation::LessOrEqual, a.view, a.attribute); }
    ConstraintDescription &lessThanOrEqualTo(double constant) { return toConstant(Relation::LessOrEqual, constant); }
    ConstraintDescription &lessThanOrEqualTo(const QSizeF &size) { return toSize(Relation::LessOrEqual, size); }

    // Adds to every part's constant.
    ConstraintDescription &offset(double offset);
    // Inward insets: top and left are added, bottom and right subtracted.
    ConstraintDescription &insets(const EdgeInsets &insets);
    ConstraintDescription &multipliedBy(double factor);
    ConstraintDescription &dividedBy(double divisor);
    ConstraintDescription &priority(double priority);
    ConstraintDescription &priorityHigh() { return priority(Priority::High); }
    ConstraintDescription &priorityLow() { return priority(Priority::Low); }

    // What this description made (installed when the builder function returns).
    ConstraintRef constraint() const { return made_.isEmpty() ? nullptr : made_.first(); }
    const QList<ConstraintRef> &constraints() const { return made_; }

private:
    ConstraintDescription &also(Attribute attribute)
    {
        if (made_.isEmpty() && !attributes_.contains(attribute)) attributes_.append(attribute);
        return *this;
    }
    ConstraintDescription &to(Relation relation, QWidget *view, Attribute attribute);
    ConstraintDescription &toConstant(Relation relation, double constant);
    ConstraintDescription &toSize(Relation relation, const QSizeF &size);
    ConstraintDescription &toPoint(Relation relation, const QPointF &offset);

    QWidget *view_;
    QList<Attribute> attributes_;
    QList<ConstraintRef> made_;
};

class ConstraintMaker {
public:
    explicit ConstraintMaker(QWidget *view) : view_(view) {}

    ConstraintDescription &left() { return add({Attribute::Left}); }
    ConstraintDescription &right() { return add({Attribute::Right}); }
    ConstraintDescription &top() { return add({Attribute::Top}); }
    ConstraintDescription &bottom() { return add({Attribute::Bottom}); }
    ConstraintDescription &width() { return add({Attribute::Width}); }
    ConstraintDescription &height() { return add({Attribute::Height}); }
    ConstraintDescription &centerX() { return add({Attribute::CenterX}); }
    ConstraintDescription &centerY() { return add({Attribute::CenterY}); }
    // Top, left, bottom, right.
    ConstraintDescription &edges() { return add({Attribute::Top, Attribute::Left, Attribute::Bottom, Attribute::Right}); }
    ConstraintDescription &size() { return add({Attribute::Width, Attribute::Height}); }
    ConstraintDescription &center() { return add({Attribute::CenterX, Attribute::CenterY}); }
    // Any set of attributes with one target (left and right to the same view).
    ConstraintDescription &attributes(std::initializer_list<Attribute> attributes) { return add(attributes); }

    QWidget *view() const { return view_; }
    QList<ConstraintRef> made() const;

private:
    ConstraintDescription &add(QList<Attribute> attributes);

    QWidget *view_;
    std::deque<ConstraintDescription> descriptions_;
};

using ConstraintBlock = std::function<void(ConstraintMaker &make)>;

QList<ConstraintRef> makeConstraints(QWidget *view, const ConstraintBlock &block);
QList<ConstraintRef> updateConstraints(QWidget *view, const ConstraintBlock &block);
QList<ConstraintRef> remakeConstraints(QWidget *view, const ConstraintBlock &block);
// Removes every constraint the view holds as first view; its frame then stays where it is.
void removeConstraints(QWidget *view);

} // namespace kit
