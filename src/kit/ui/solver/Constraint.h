#pragma once

#include "kit/ui/constraints/Relation.h"
#include "kit/ui/solver/Expression.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace kit::solver {

// The solver takes the layout's constraint vocabulary (kit/ui/constraints/Relation.h); these two
// lines make the same names reachable as kit::solver::Relation and kit::solver::Priority for code
// that uses the solver alone. Constraints of one priority are traded against each other by the
// sum of their violations, each weighing 1.
using kit::Relation;
namespace Priority = kit::Priority;

// lhs <relation> rhs at a priority. A Constraint is a handle with identity: copies are the same
// constraint (equal, one entry in a Solver); two constraints built alike are different ones.
// Immutable once made.
//
//   Constraint c1(a.left + 10, Relation::Equal, b.left);          // required
//   Constraint c2 = (a.width >= 44);                              // required
//   Constraint c3 = (a.width == 0.5 * super.width + 10) | Priority::High;
//
// `c | p` makes a new constraint like c at priority p (c itself is unchanged). Priorities above
// 1000 (and NaN) count as required, below 1 as 1. Variable == Variable compares the handles, so
// write an equality of two bare variables as (a == b + 0) or Constraint(a, Relation::Equal, b).
class Constraint {
public:
    Constraint(); // 0 == 0, required: always holds
    Constraint(const Expression &lhs, Relation relation, const Expression &rhs = {},
               double priority = Priority::Required);

    // lhs - rhs, reduced: the constraint reads expression() <relation> 0.
    const Expression &expression() const;
    Relation relation() const;
    double priority() const;
    bool isRequired() const { return priority() >= Priority::Required; }

    bool operator==(const Constraint &other) const { return d_ == other.d_; }
    size_t hash() const { return std::hash<const void *>()(d_.get()); }

private:
    struct Data;
    std::shared_ptr<const Data> d_;
};

Constraint operator==(const Expression &lhs, const Expression &rhs);
Constraint operator<=(const Expression &lhs, const Expression &rhs);
Constraint operator>=(const Expression &lhs, const Expression &rhs);
Constraint operator|(const Constraint &constraint, double priority);

inline size_t qHash(const Constraint &c, size_t seed = 0) noexcept
{
    return ::qHash(c.hash(), seed);
}

} // namespace kit::solver

template <>
struct std::hash<kit::solver::Constraint> {
    size_t operator()(const kit::solver::Constraint &c) const noexcept { return c.hash(); }
};
