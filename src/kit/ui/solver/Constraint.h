#pragma once

#include "kit/ui/solver/Expression.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace kit::solver {

// How much a constraint matters, 1..1000. Required (1000) constraints always hold; among the
// others a higher priority dominates every lower one completely: no number of priority-250
// constraints outweighs a single priority-750 one. Constraints of one priority are traded
// against each other by the size of their violations (a sum, each weighing 1).
namespace Priority {
constexpr double Required = 1000;
constexpr double High = 750;
constexpr double Low = 250;
constexpr double FittingSize = 50;
} // namespace Priority

enum class Relation { LessOrEqual, Equal, GreaterOrEqual };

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
