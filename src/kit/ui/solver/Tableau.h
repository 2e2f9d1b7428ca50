#pragma once

#include "kit/ui/solver/Row.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

// Internal to the solver (Solver.cpp and the headers beside it): its simplex tableau. Kept in
// a header so that the solver's loops inline its small look-ups.
namespace kit::solver {

struct BasicRow {
    Symbol basic;
    Row row;
    std::uint64_t serial = 0; // order of making: a row names only basics of older rows
};

// One priority of the objective. Priorities are compared lexicographically, never summed: the
// objective is the list of levels from highest to lowest priority, each the sum of the error
// symbols of its constraints, and a pivot improves it only if the first level it changes goes
// down.
struct Level {
    double priority;
    int uses;
    Row row;
};

// The rows of the tableau, each with its basic symbol, the index of the rows that hold each
// symbol, the objective, and the journal that lets a trial be undone. The simplex steps
// (Simplex) and the solver (Solver.cpp) build on it.
class Tableau {
public:
    // Tableau invariants, kept by every operation:
    //  - each symbol is basic in at most one row, and no row holds a basic symbol of another,
    //    except that a variable's row may hold other basic variables, of older rows: it reads
    //    their rows (expand() and computeValues() follow them);
    //  - every row whose basic is restricted (slack, error, dummy) is free of external symbols,
    //    so the objective, built from such rows, never holds one either: externals are never
    //    chosen by the simplex and need no sign test;
    //  - restricted basics are >= 0 (their row constant), except rows the dual step has yet to
    //    repair, which are listed in Simplex::infeasible;
    //  - a dummy is basic only in a row of other dummies with constant 0 (a redundant required
    //    equality), so such rows never change value whatever is pivoted.

    // The tableau's rows in slots that keep their place while rows come and go (a free slot
    // has no basic), so that a slot number names a row for as long as it lives.
    std::vector<BasicRow> rows;
    std::vector<std::uint32_t> freeSlots;
    // By Symbol::column: the slot of the row where the symbol is basic. Never cleared: an entry
    // counts only while that slot's basic is still the symbol (rowOf()).
    std::vector<std::uint32_t> rowSlots;
    // By Symbol::column: the slots of the rows that hold a parametric symbol, so that a pivot
    // visits only the rows it changes rather than the whole tableau. Kept loosely: a slot may
    // be listed twice or after the symbol left its row; columnOf() tidies a list when it is
    // read, checking each row against the symbol itself. During a simplex run the list of a
    // symbol that became basic still names the variables' rows left for catchUp().
    std::vector<std::vector<std::uint32_t>> columns;
    std::vector<std::uint32_t> freeColumns;
    std::vector<std::pair<std::uint64_t, size_t>> expandHeap;
    std::uint64_t nextSerial = 1;
    // A row came or went since the variables' rows were last put in order (Solver.cpp).
    bool orderStale = false;
    std::vector<Level> levels; // highest priority first
    // The symbols whose coefficients in the objective changed since it was last optimal (the
    // last primal run ended), less those since found unable to lower it, unless
    // changedEverywhere. Only they can lower it, so the search for an entering symbol reads them
    // alone instead of the whole objective, which grows with the layout; and with none, the
    // objective is still optimal (most constraints of a layout leave it alone, and new error
    // symbols come in at +1, which lowers nothing). Sorted by id, each once, up to
    // changedSorted; appended to after that.
    std::vector<Symbol> changed;
    size_t changedSorted = 0;
    bool changedEverywhere = true;
    std::uint64_t nextId = 1;

    // While an artificial variable runs: what the rows and levels were, to go back to exactly
    // that when the new constraint proves unsatisfiable. Only the rows the search changes are
    // copied, so trying a constraint costs what it touches, not the size of the tableau.
    // No default member initialisers: clang does not count a nested class that has them as
    // default-constructible inside its enclosing class, so std::optional::emplace() would not
    // compile there. startJournal() sets every field.
    struct Journal {
        size_t rowCount;
        std::vector<std::uint32_t> freeSlots;
        std::vector<Level> levels;
        std::vector<std::pair<std::uint32_t, BasicRow>> saved;
        std::unordered_set<std::uint32_t> savedSlots;
    };
    std::optional<Journal> journal;

    Symbol makeSymbol(Kind kind)
    {
        std::uint32_t column = std::uint32_t(columns.size());
        if (!freeColumns.empty()) {
            column = freeColumns.back();
            freeColumns.pop_back();
        } else {
            columns.emplace_back();
        }
        return Symbol{nextId++, kind, column};
    }

    // s is in no row, basic nor parametric, and never will be again.
    void dropSymbol(Symbol s)
    {
        if (!s.valid()) return;
        columns[s.column].clear();
        freeColumns.push_back(s.column);
    }

    std::optional<size_t> rowOf(Symbol s) const
    {
        if (s.column >= rowSlots.size()) return std::nullopt;
        const std::uint32_t i = rowSlots[s.column];
        if (i >= rows.size() || rows[i].basic.id != s.id) return std::nullopt;
        return i;
    }

    const Row *findRow(Symbol s) const
    {
        auto i = rowOf(s);
        return i ? &rows[*i].row : nullptr;
    }

    // Replaces every basic variable in row by that variable's row until none is left. Newest
    // rows go first: a variable that two of them share (a cell's top, say) cancels before its
    // own row, and so the rows of every cell above it, is read.
    void expand(Row &row)
    {
        // (serial, slot) of the rows to read, newest on top; an entry whose variable has since
        // cancelled out of row is skipped.
        std::vector<std::pair<std::uint64_t, size_t>> &heap = expandHeap;
        heap.clear();
        auto push = [&](Symbol s) {
            if (s.kind != Kind::External) return;
            if (const auto i = rowOf(s)) {
                heap.emplace_back(rows[*i].serial, *i);
                std::push_heap(heap.begin(), heap.end());
            }
        };
        for (const Cell &c : row.cells()) push(c.symbol);
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end());
            const size_t i = heap.back().second;
            heap.pop_back();
            row.substitute(rows[i].basic, rows[i].row, push);
        }
    }

    void noteBasic(Symbol s, size_t slot)
    {
        if (s.column >= rowSlots.size()) rowSlots.resize(s.column + 1);
        rowSlots[s.column] = std::uint32_t(slot);
    }

    void noteCell(Symbol s, size_t slot) { columns[s.column].push_back(std::uint32_t(slot)); }

    void noteRow(size_t slot)
    {
        for (const Cell &c : rows[slot].row.cells()) noteCell(c.symbol, slot);
    }

    bool holds(std::uint32_t slot, Symbol s) const
    {
        return slot < rows.size() && rows[slot].basic.valid() && rows[slot].row.coefficientFor(s) != 0.0;
    }

    // The slots of the rows that hold s, in slot order, each once.
    const std::vector<std::uint32_t> &columnOf(Symbol s)
    {
        std::vector<std::uint32_t> &held = columns[s.column];
        if (!std::is_sorted(held.begin(), held.end())) std::sort(held.begin(), held.end());
        held.erase(std::unique(held.begin(), held.end()), held.end());
        std::erase_if(held, [&](std::uint32_t i) { return !holds(i, s); });
        return held;
    }

    // Called before rows[slot] changes.
    void touch(size_t slot)
    {
        if (!journal || slot >= journal->rowCount || !journal->savedSlots.insert(std::uint32_t(slot)).second)
            return;
        journal->saved.emplace_back(std::uint32_t(slot), rows[slot]);
    }

    void startJournal()
    {
        journal.emplace();
        journal->rowCount = rows.size();
        journal->freeSlots = freeSlots;
        journal->levels = levels;
    }

    void rollBack()
    {
        Journal &j = *journal;
        rows.erase(rows.begin() + std::ptrdiff_t(j.rowCount), rows.end());
        for (auto &[slot, old] : j.saved) {
            rows[slot] = std::move(old);
            if (!rows[slot].basic.valid()) continue;
            noteBasic(rows[slot].basic, slot);
            noteRow(slot);
        }
        freeSlots = std::move(j.freeSlots);
        levels = std::move(j.levels);
        objectiveChangedEverywhere();
        orderStale = true;
        journal.reset();
    }

    size_t insertRow(Symbol basic, Row row)
    {
        size_t slot = rows.size();
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
            touch(slot);
            rows[slot] = BasicRow{basic, std::move(row), nextSerial++};
        } else {
            rows.push_back(BasicRow{basic, std::move(row), nextSerial++});
        }
        noteBasic(basic, slot);
        noteRow(slot);
        orderStale = true;
        return slot;
    }

    Row takeRow(size_t i)
    {
        touch(i);
        Row out = std::move(rows[i].row);
        rows[i] = BasicRow{Symbol{}, Row(), 0};
        orderStale = true;
        freeSlots.push_back(std::uint32_t(i));
        return out;
    }

    // --- objective levels -----------------------------------------------------------------

    size_t levelFor(double priority)
    {
        auto it = std::find_if(levels.begin(), levels.end(),
                               [&](const Level &l) { return l.priority <= priority; });
        if (it == levels.end() || it->priority != priority)
            it = levels.insert(it, Level{priority, 0, Row()});
        ++it->uses;
        return size_t(it - levels.begin());
    }

    size_t existingLevel(double priority) const
    {
        auto it = std::find_if(levels.begin(), levels.end(),
                               [&](const Level &l) { return l.priority == priority; });
        return size_t(it - levels.begin());
    }

    // The objective's coefficients of row's symbols may have changed.
    void objectiveChangedAt(const Row &row)
    {
        if (changedEverywhere) return;
        for (const Cell &c : row.cells())
            if (c.symbol.pivotable()) changed.push_back(c.symbol);
        // Longer than the objective itself, the list costs more than searching everything; and
        // it stops growing while only suggested values change and nothing optimises.
        size_t objectiveCells = 0;
        for (const Level &l : levels) objectiveCells += l.row.cells().size();
        if (changed.size() > objectiveCells + 64) objectiveChangedEverywhere();
    }
    // Any of its coefficients may have changed.
    void objectiveChangedEverywhere()
    {
        changedEverywhere = true;
        changed.clear();
        changedSorted = 0;
    }
};

} // namespace kit::solver
