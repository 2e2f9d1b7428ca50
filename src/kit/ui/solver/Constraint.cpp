/*
 * Builds constraints as a pointer to immutable shared data: the reduced difference lhs − rhs, the
 * relation, and a clamped priority. Identity is that pointer, so each constructor call makes a
 * distinct constraint. The comparison operators make required constraints, and operator| rebuilds
 * one at a new priority.
 */
#include "kit/ui/solver/Constraint.h"

#include <cmath>

namespace kit::solver {

struct Constraint::Data {
    Expression expression;
    Relation relation;
    double priority;
};

namespace {

// Examples: 1500 or NaN → Priority::Required, 0.2 → 1, 500 stays 500.
double normalisedPriority(double p)
{
    if (std::isnan(p) || p >= Priority::Required) return Priority::Required;
    return p < 1 ? 1 : p;
}

} // namespace

Constraint::Constraint() : Constraint(Expression(), Relation::Equal) {}

// Moving everything to one side: a.left + 10 == b.left is stored as a.left − b.left + 10 == 0.
Constraint::Constraint(const Expression &lhs, Relation relation, const Expression &rhs, double priority)
    : d_(std::make_shared<const Data>(Data{(lhs - rhs).reduced(), relation, normalisedPriority(priority)}))
{
}

const Expression &Constraint::expression() const { return d_->expression; }
Relation Constraint::relation() const { return d_->relation; }
double Constraint::priority() const { return d_->priority; }

Constraint operator==(const Expression &lhs, const Expression &rhs)
{
    return Constraint(lhs, Relation::Equal, rhs);
}

Constraint operator<=(const Expression &lhs, const Expression &rhs)
{
    return Constraint(lhs, Relation::LessOrEqual, rhs);
}

Constraint operator>=(const Expression &lhs, const Expression &rhs)
{
    return Constraint(lhs, Relation::GreaterOrEqual, rhs);
}

// The stored expression is already lhs − rhs, so an empty rhs keeps it; new data makes a different
// constraint.
Constraint operator|(const Constraint &constraint, double priority)
{
    return Constraint(constraint.expression(), constraint.relation(), Expression(), priority);
}

} // namespace kit::solver
