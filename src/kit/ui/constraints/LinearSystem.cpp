/*
 * Maps the engine's numbered variables and keyed rows onto the solver's own objects. Variables
 * live in a list indexed by their number, with a free list so released numbers are reused. Each
 * added constraint is kept in a hash under its key so it can be replaced or removed by key. Values
 * read through value() are those left by the last solve().
 */
#include "kit/ui/constraints/LinearSystem.h"

#include "kit/ui/solver/Solver.h"

#include <QHash>

namespace kit::detail {

// Terms are compared pairwise in order, so equal terms listed in another order make the rows
// unequal.
bool Row::operator==(const Row &o) const
{
    if (constant != o.constant || relation != o.relation || priority != o.priority || terms.size() != o.terms.size())
        return false;
    for (qsizetype i = 0; i < terms.size(); ++i)
        if (terms[i].variable != o.terms[i].variable || terms[i].coefficient != o.terms[i].coefficient) return false;
    return true;
}

struct LinearSystem::Impl {
    solver::Solver solver;
    QList<solver::Variable> variables;
    QList<int> freeSlots;
    QHash<quint64, solver::Constraint> constraints;
};

LinearSystem::LinearSystem() : d(std::make_unique<Impl>()) {}
LinearSystem::~LinearSystem() = default;

int LinearSystem::newVariable()
{
    // Released slots are reused last-released first, and each gets a fresh solver variable, so no
    // value of the earlier variable carries over.
    if (!d->freeSlots.isEmpty()) {
        const int slot = d->freeSlots.takeLast();
        d->variables[slot] = solver::Variable();
        return slot;
    }
    d->variables.append(solver::Variable());
    return int(d->variables.size()) - 1;
}

void LinearSystem::releaseVariable(int variable)
{
    if (variable < 0 || variable >= d->variables.size()) return;
    d->variables[variable] = solver::Variable();
    d->freeSlots.append(variable);
}

bool LinearSystem::add(quint64 key, const Row &row)
{
    // A row added under an existing key replaces it: the old constraint goes first, so if this add
    // fails the key holds no row at all.
    remove(key);
    solver::Expression e(row.constant);
    for (const Term &t : row.terms) {
        // A term with a number outside the list makes add() return false before the solver is
        // touched.
        if (t.variable < 0 || t.variable >= d->variables.size()) return false;
        e += solver::Expression(d->variables[t.variable], t.coefficient);
    }
    // The row becomes expression (relation) 0: terms x − y with constant 10 and Equal give x − y +
    // 10 == 0, that is y = x + 10.
    const solver::Constraint c(e, row.relation, solver::Expression(0), row.priority);
    if (!d->solver.addConstraint(c)) return false;
    d->constraints.insert(key, c);
    return true;
}

void LinearSystem::remove(quint64 key)
{
    auto it = d->constraints.find(key);
    if (it == d->constraints.end()) return;
    d->solver.removeConstraint(*it);
    d->constraints.erase(it);
}

bool LinearSystem::contains(quint64 key) const { return d->constraints.contains(key); }

void LinearSystem::solve() { d->solver.updateVariables(); }

double LinearSystem::value(int variable) const
{
    // An out-of-range number reads as 0 rather than failing.
    if (variable < 0 || variable >= d->variables.size()) return 0;
    return d->variables[variable].value();
}

} // namespace kit::detail
