#pragma once

#include <QHashFunctions>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>

namespace kit::solver {

// One unknown of a layout (a view's left edge, a width …). A Variable is a cheap handle: copies
// share one state, and two handles are equal exactly when they are copies of each other, so a
// default-constructed Variable is a new unknown, distinct from every other one. The name is a
// label for people debugging a layout; the solver ignores it.
//
// value() is the answer the last Solver::updateVariables() wrote (0 before any). Handles are not
// thread-safe: use a variable and the solvers that know it from one thread.
class Variable {
public:
    Variable();                         // a new unknown without a name
    explicit Variable(QString name);    // explicit: a text never turns into a variable by accident

    QString name() const;
    double value() const;

    bool operator==(const Variable &other) const { return d_ == other.d_; }
    size_t hash() const { return std::hash<const void *>()(d_.get()); }

private:
    friend class Solver;
    void setValue(double value) const;

    struct Data;
    std::shared_ptr<Data> d_;
};

inline size_t qHash(const Variable &v, size_t seed = 0) noexcept
{
    return ::qHash(v.hash(), seed);
}

} // namespace kit::solver

template <>
struct std::hash<kit::solver::Variable> {
    size_t operator()(const kit::solver::Variable &v) const noexcept { return v.hash(); }
};
