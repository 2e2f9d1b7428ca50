#pragma once

// The words a constraint is written in, shared by the builder (ConstraintMaker.h), the layout
// engine and the solver underneath (kit/ui/solver), so a relation or priority means the same
// thing at every level.
//
//   make.width().lessThanOrEqualTo(200).priority(kit::Priority::High);
//   solver.addConstraint((width == 200) | kit::Priority::Low);
namespace kit {

enum class Relation { Equal, LessOrEqual, GreaterOrEqual };

// How much a constraint matters, 1..1000. Required (1000) constraints always hold; among the
// others a higher priority dominates every lower one completely: no number of priority-250
// constraints outweighs a single priority-750 one. Constraints of one priority are traded
// against each other by the size of their violations.
namespace Priority {
constexpr double Required = 1000;
constexpr double High = 750;
constexpr double Low = 250;
constexpr double FittingSize = 50;
} // namespace Priority

} // namespace kit
