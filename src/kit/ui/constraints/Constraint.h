#pragma once

#include "kit/ui/constraints/Relation.h"

#include <QPointer>
#include <QWidget>

#include <memory>

// One layout constraint: first.attribute (relation) second.attribute × multiplier + constant,
// with a priority. Made through the builder (ConstraintMaker.h); kept by the views it ties and
// solved per layout root (Layout.h).
//
//   auto top = kit::makeConstraints(card, [&](kit::ConstraintMaker &make) {
//       make.top().equalTo(content).offset(10);
//   }).first();
//   top->setConstant(0);   // later: the layout root runs a new pass
//
// Main thread only.
namespace kit {

enum class Attribute { None, Left, Right, Top, Bottom, Width, Height, CenterX, CenterY };
enum class Axis { Horizontal, Vertical };

class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
public:
    LayoutConstraint(QWidget *first, Attribute firstAttribute, Relation relation, QWidget *second,
                     Attribute secondAttribute, double multiplier, double constant, double priority);

    QWidget *firstView() const { return first_; }
    Attribute firstAttribute() const { return firstAttribute_; }
    Relation relation() const { return relation_; }
    // Null for a constant (width == 40); then secondAttribute() is None.
    QWidget *secondView() const { return second_; }
    Attribute secondAttribute() const { return secondAttribute_; }
    double multiplier() const { return multiplier_; }
    double constant() const { return constant_; }
    double priority() const { return priority_; }
    bool isActive() const { return active_; }

    // Changes take effect at the next layout pass of the root, which they request.
    void setConstant(double constant);
    void setPriority(double priority);
    // Installs on the first view / removes from it. A removed constraint can be activated again.
    void activate();
    void deactivate();

    // Same views, attributes, relation, multiplier and priority: what an update matches on.
    bool isSimilarTo(const LayoutConstraint &other) const;

    // Bumped by every change; the solver side re-adds a constraint whose version moved.
    quint64 version() const { return version_; }

private:
    friend class ConstraintMaker;
    friend class ConstraintDescription;
    void touch();

    QPointer<QWidget> first_;
    Attribute firstAttribute_;
    Relation relation_;
    QPointer<QWidget> second_;
    Attribute secondAttribute_;
    double multiplier_;
    double constant_;
    double priority_;
    bool active_ = false;
    quint64 version_ = 0;
};

using ConstraintRef = std::shared_ptr<LayoutConstraint>;

} // namespace kit
