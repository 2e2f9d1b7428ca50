#pragma once

#include "kit/ui/solver/Constraint.h"

#include <memory>

namespace kit::solver {

// An incremental solver for linear equalities and inequalities with priorities (the Cassowary
// method: a simplex tableau kept optimal as constraints come and go, with a dual simplex step
// to follow new suggested values of edit variables).
//
//   Solver solver;
//   Variable superWidth, left, width;
//   solver.addConstraint(left == 16);
//   solver.addConstraint(left + width <= superWidth - 16);   // stays inside, required
//   solver.addConstraint((width == 200) | Priority::Low);    // preferred width
//   solver.addEditVariable(superWidth, Priority::High);
//   solver.suggestValue(superWidth, 375);
//   solver.updateVariables();              // width.value() == 200
//   solver.suggestValue(superWidth, 200);  // cheap re-solve from the current answer
//   solver.updateVariables();              // width.value() == 168: the preference gives way
//
// Required constraints always hold; a required constraint that contradicts those already in
// the solver is refused and the solver stays exactly as it was. The other constraints are met
// as well as their priorities allow (see Priority). A variable that nothing fixes is 0.
// Results are deterministic: the same calls in the same order give the same values.
//
// Not thread-safe; use one solver (and its variables) from one thread.
class Solver {
public:
    Solver();
    ~Solver();
    Solver(Solver &&) noexcept;
    Solver &operator=(Solver &&) noexcept;
    Solver(const Solver &) = delete;
    Solver &operator=(const Solver &) = delete;

    // false (and no change) when the constraint is already present, holds a number that is
    // not finite, or is required and cannot hold together with the required ones present.
    bool addConstraint(const Constraint &c);
    // false if the constraint is not in the solver.
    bool removeConstraint(const Constraint &c);
    bool hasConstraint(const Constraint &c) const;

    // Makes v an edit variable: a variable whose value the caller suggests, held at the given
    // priority (1 .. below Required). It starts at its current solved value. false if v is an
    // edit variable already or the priority is Required.
    bool addEditVariable(const Variable &v, double priority);
    bool removeEditVariable(const Variable &v); // false if v is not an edit variable
    bool hasEditVariable(const Variable &v) const;
    // Re-solves with v as close to value as its priority allows. false (no change) if v is not
    // an edit variable or value is not finite.
    bool suggestValue(const Variable &v, double value);

    // Writes the current answer into value() of every variable the solver knows.
    void updateVariables();
    // Forgets every constraint and edit variable; variables keep their last written values.
    void reset();
    // Constraints added with addConstraint() and not removed (edit variables not counted).
    int constraintCount() const;

private:
    class Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace kit::solver
