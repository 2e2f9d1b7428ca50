#pragma once

#include "kit/ui/constraints/Constraint.h"

#include <QList>

#include <memory>

// The layout engine's view of the constraint solver: numbered variables and rows of the form
// sum(coefficient × variable) + constant (relation) 0 with a priority, added and removed by key.
// Keeps the engine independent of the solver's own types. Main thread only.
namespace kit::detail {

struct Term {
    int variable;
    double coefficient;
};

struct Row {
    QList<Term> terms;
    double constant = 0;
    Relation relation = Relation::Equal;
    double priority = Priority::Required;

    bool operator==(const Row &other) const;
};

class LinearSystem {
public:
    LinearSystem();
    ~LinearSystem();
    LinearSystem(const LinearSystem &) = delete;
    LinearSystem &operator=(const LinearSystem &) = delete;

    int newVariable();
    // The slot may be given to a later variable; rows must no longer use it.
    void releaseVariable(int variable);
    // False when the row cannot be added (a required row that contradicts the others); the
    // row is then left out.
    bool add(quint64 key, const Row &row);
    void remove(quint64 key);
    bool contains(quint64 key) const;
    void solve();
    double value(int variable) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kit::detail
