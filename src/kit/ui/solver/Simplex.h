#pragma once

#include "kit/ui/solver/Tableau.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Internal to the solver (Solver.cpp and the headers beside it): the simplex steps over its
// tableau. Kept in a header so that they inline the tableau's and the rows' small functions.
namespace kit::solver {

// The primal simplex, which lowers the objective while every restricted basic stays >= 0, and
// the dual one, which makes those that a new suggested value pushed below 0 feasible again
// while the objective stays optimal. Pivots follow the lowest-id rules, so results are
// deterministic and no run cycles.
class Simplex : public Tableau {
public:
    std::vector<std::uint32_t> columnScratch, candidateScratch;
    std::vector<const Row *> levelRows; // scratch for optimise()
    std::optional<Row> artificial; // the objective while an artificial runs
    std::vector<Symbol> infeasible;
    // While the simplex runs, variables' rows are left as they were: the simplex never reads
    // them (their basics are free, and no restricted row holds a variable), so a pivot rewrites
    // only the restricted rows and the objective. The symbols that entered the basis meanwhile
    // are listed here; catchUp() then replaces in the variables' rows those still basic by
    // their rows, once, instead of once for every pivot on the way (a run often makes a symbol
    // basic and parametric again, and over a page of cells that share a width, a run walks
    // through every cell).
    bool deferVariableRows = false;
    std::vector<Symbol> entered;
    std::vector<double> ratio, bestRatio; // scratch for the dual ratio test

    // Smaller ratio wins; ties go to the lower symbol id (which keeps the simplex from
    // cycling on degenerate tableaux).
    bool better(double ratio, Symbol basic, double bestRatio, std::optional<size_t> best) const
    {
        if (!best) return true;
        if (ratio < bestRatio - Epsilon) return true;
        return ratio <= bestRatio + Epsilon && basic.id < rows[*best].basic.id;
    }

    // Replaces s by row everywhere except in rows[skip]; notes restricted basics that went
    // negative for the dual step.
    void substitute(Symbol s, const Row &row, std::optional<size_t> skip)
    {
        // Copied: the substitution notes other symbols' rows while this list is walked. Not
        // tidied first (columnOf()): the order of the rows does not matter here, and a row
        // listed twice or no longer holding s is passed over.
        columnScratch = columns[s.column];
        columns[s.column].clear();
        for (const std::uint32_t i : columnScratch) {
            if ((skip && i == *skip) || i >= rows.size()) continue;
            if (deferVariableRows && rows[i].basic.kind == Kind::External) {
                // Still holds s, now basic: catchUp() replaces it.
                if (holds(i, s)) columns[s.column].push_back(i);
                continue;
            }
            if (journal && !holds(i, s)) continue; // saved only if it changes
            touch(i);
            BasicRow &r = rows[i];
            if (r.row.substitute(s, row, [&](Symbol added) { noteCell(added, i); }) && r.basic.pivotable()
                && r.row.constant() < -Epsilon)
                infeasible.push_back(r.basic);
        }
        // No other row holds s any more (but the variables' rows left for catchUp()): it is
        // basic now, or its row was dropped.
        for (Level &l : levels)
            if (l.row.substitute(s, row)) objectiveChangedAt(row);
        if (artificial) artificial->substitute(s, row);
    }

    // Makes entering basic in rows[i] in place of its basic.
    void pivot(size_t i, Symbol entering)
    {
        touch(i);
        BasicRow &r = rows[i];
        const Symbol leaving = r.basic;
        r.row.solveFor(leaving, entering);
        r.basic = entering;
        noteBasic(entering, i);
        noteCell(leaving, i);
        substitute(entering, rows[i].row, i);
        if (deferVariableRows) entered.push_back(entering);
    }

    // Brings the variables' rows left behind by a simplex run up to date: each symbol that
    // entered the basis during the run and is still basic is replaced by its row. Restricted
    // rows hold parametric symbols only, so one pass leaves no basic restricted symbol behind.
    void catchUp()
    {
        deferVariableRows = false;
        for (const Symbol s : entered) {
            const auto r = rowOf(s);
            if (!r) continue;
            columnScratch = columns[s.column];
            for (const std::uint32_t i : columnScratch) {
                if (!holds(i, s)) continue;
                touch(i);
                rows[i].row.substitute(s, rows[*r].row, [&](Symbol added) { noteCell(added, i); });
            }
            columns[s.column].clear();
        }
        entered.clear();
    }

    // Lexicographic objective coefficient of s: the first level where it is not zero decides.
    // The entering symbol is the lowest-id one whose coefficient is negative there.
    static Symbol enteringSymbol(const Row *const *objective, size_t levelCount)
    {
        Symbol best;
        for (size_t k = 0; k < levelCount; ++k) {
            for (const Cell &c : objective[k]->cells()) {
                if (c.coefficient >= -Epsilon || !c.symbol.pivotable()) continue;
                if (best.valid() && best.id < c.symbol.id) continue;
                bool decidedAbove = false;
                for (size_t j = 0; j < k && !decidedAbove; ++j)
                    decidedAbove = objective[j]->coefficientFor(c.symbol) != 0.0;
                if (!decidedAbove) best = c.symbol;
            }
        }
        return best;
    }

    // enteringSymbol() over the levels, reading only the symbols in changed: the objective was
    // optimal before they changed, so no other symbol can lower it.
    Symbol enteringSymbolOfChanged()
    {
        const auto byId = [](Symbol a, Symbol b) { return a.id < b.id; };
        std::sort(changed.begin() + std::ptrdiff_t(changedSorted), changed.end(), byId);
        std::inplace_merge(changed.begin(), changed.begin() + std::ptrdiff_t(changedSorted), changed.end(), byId);
        changed.erase(std::unique(changed.begin(), changed.end(),
                                  [](Symbol a, Symbol b) { return a.id == b.id; }),
                      changed.end());
        // The symbols passed over cannot lower the objective until their coefficients change
        // again, which lists them again: they leave the list.
        size_t k = 0;
        Symbol found;
        for (; k < changed.size() && !found.valid(); ++k) {
            for (const Level &l : levels) {
                const double a = l.row.coefficientFor(changed[k]);
                if (a == 0.0) continue;
                if (a < -Epsilon) found = changed[k];
                break;
            }
        }
        changed.erase(changed.begin(), changed.begin() + std::ptrdiff_t(found.valid() ? k - 1 : k));
        changedSorted = changed.size();
        return found;
    }

    // The restricted row that first reaches 0 as entering grows.
    std::optional<size_t> leavingRow(Symbol entering)
    {
        std::optional<size_t> best;
        double bestRatio = 0;
        // The restricted rows that hold entering, in slot order (the order matters on near
        // ties), sorted apart from the variables' rows of the column, which play no part.
        std::vector<std::uint32_t> &candidates = candidateScratch;
        candidates.clear();
        for (const std::uint32_t i : columns[entering.column])
            if (i < rows.size() && rows[i].basic.pivotable()) candidates.push_back(i);
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (const size_t i : candidates) {
            const BasicRow &r = rows[i];
            const double a = r.row.coefficientFor(entering);
            if (a >= -Epsilon) continue;
            const double ratio = -r.row.constant() / a;
            if (better(ratio, r.basic, bestRatio, best)) bestRatio = ratio, best = i;
        }
        return best;
    }

    // Primal simplex: pivot while some symbol lowers the objective. The tableau stays feasible.
    // true when it ended because no symbol lowers the objective. onLevels: the objective is the
    // levels, so only the symbols in changed may lower it, unless changedEverywhere (which a
    // pivot may set, when the list outgrows the objective).
    bool runPrimal(const Row *const *objective, size_t levelCount, bool onLevels)
    {
        const bool phaseOne = artificial && *objective == &*artificial;
        bool optimal = false;
        for (;;) {
            // Phase one is done once the artificial is at 0, the least it can be: pivoting on
            // would only trade one basis at that point for another.
            if (phaseOne && nearZero(artificial->constant())) {
                optimal = true;
                break;
            }
            const Symbol entering = onLevels && !changedEverywhere ? enteringSymbolOfChanged()
                                                                   : enteringSymbol(objective, levelCount);
            if (!entering.valid()) {
                optimal = true;
                break;
            }
            const auto i = leavingRow(entering);
            // The objective is a sum of symbols >= 0 and so bounded: there is always a row.
            if (!i) break;
            // Only pivots that move no value (a row at exactly 0) leave the variables' rows
            // behind: their constants then come out bit for bit as if rewritten every step, and
            // so do the constants of the constraints added later, whose signs steer the choices.
            const bool degenerate = rows[*i].row.constant() == 0.0;
            if (!degenerate) catchUp();
            deferVariableRows = degenerate;
            pivot(*i, entering);
        }
        catchUp();
        return optimal;
    }

    void optimise()
    {
        if (!changedEverywhere && changed.empty()) return; // still optimal
        levelRows.clear();
        for (const Level &l : levels) levelRows.push_back(&l.row);
        const bool optimal = runPrimal(levelRows.data(), levelRows.size(), true);
        // From a known optimum on, track what changes (or search everything again next time,
        // should the run have stopped short).
        changed.clear();
        changedSorted = 0;
        changedEverywhere = !optimal;
    }

    void optimiseArtificial()
    {
        const Row *objective = &*artificial;
        runPrimal(&objective, 1, false);
    }

    // Dual simplex: the objective is optimal but some restricted basics went negative (after a
    // new suggested value). Each step makes one of them parametric, choosing the entering
    // symbol that keeps the objective optimal; lowest ids first on ties, so it ends.
    void dualOptimise()
    {
        while (!infeasible.empty()) {
            std::optional<size_t> leaving;
            for (size_t k = 0; k < infeasible.size();) {
                const auto i = rowOf(infeasible[k]);
                if (!i || rows[*i].row.constant() >= -Epsilon) {
                    infeasible[k] = infeasible.back();
                    infeasible.pop_back();
                    continue;
                }
                if (!leaving || rows[*i].basic.id < rows[*leaving].basic.id) leaving = i;
                ++k;
            }
            if (!leaving) return;
            const Symbol entering = dualEnteringSymbol(rows[*leaving].row);
            if (!entering.valid()) { // cannot happen while required constraints hold
                infeasible.clear();
                return;
            }
            pivot(*leaving, entering);
        }
    }

    Symbol dualEnteringSymbol(const Row &row)
    {
        Symbol best;
        ratio.resize(levels.size());
        bestRatio.resize(levels.size());
        for (const Cell &c : row.cells()) {
            if (c.coefficient <= Epsilon || !c.symbol.pivotable()) continue;
            for (size_t k = 0; k < levels.size(); ++k)
                ratio[k] = levels[k].row.coefficientFor(c.symbol) / c.coefficient;
            bool take = !best.valid();
            for (size_t k = 0; k < levels.size() && !take; ++k) {
                if (ratio[k] < bestRatio[k] - Epsilon) take = true;
                if (ratio[k] > bestRatio[k] + Epsilon) break;
            }
            // Equal ratios: cells come in id order, so the first one stays.
            if (take) {
                best = c.symbol;
                bestRatio.swap(ratio);
            }
        }
        return best;
    }
};

} // namespace kit::solver
