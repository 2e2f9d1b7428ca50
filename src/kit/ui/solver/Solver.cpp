#include "kit/ui/solver/Solver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kit::solver {

namespace {

// Coefficients and values closer to zero than this are zero: they are the rounding left over
// when a pivot cancels a term, and keeping them would let noise steer the pivot choices.
constexpr double Epsilon = 1e-8;

bool nearZero(double v) { return v < Epsilon && v > -Epsilon; }

// External: a user variable, unrestricted in sign.
// Slack: turns an inequality into an equality; >= 0. Also used for the artificial variable.
// Error: how far a non-required constraint is violated; >= 0, and costs in the objective.
// Dummy: marks a required equality; fixed at 0, never enters the basis.
enum class Kind : unsigned char { External, Slack, Error, Dummy };

struct Symbol {
    // 0: no symbol. Ids only grow (64 bits: never wrap, however often a layout is remade), so
    // comparing them gives a fixed order.
    std::uint64_t id = 0;
    Kind kind = Kind::External;
    // Where the solver lists the rows that hold the symbol (Impl::columns); reused once the
    // symbol is gone.
    std::uint32_t column = 0;

    bool valid() const { return id != 0; }
    // Restricted symbols are the ones the simplex may move (>= 0); dummies are restricted too
    // but pinned, and externals are free.
    bool pivotable() const { return kind == Kind::Slack || kind == Kind::Error; }
};

struct Cell {
    Symbol symbol;
    double coefficient;
};

// constant + sum of coefficient * symbol, cells sorted by symbol id so that two rows merge in
// one pass and every walk over a row visits symbols in the same order. As a tableau row it
// reads "basic = this"; while a constraint is being added it reads "0 = this".
class Row {
public:
    explicit Row(double constant = 0) : constant_(constant) {}

    double constant() const { return constant_; }
    const std::vector<Cell> &cells() const { return cells_; }

    double coefficientFor(Symbol s) const
    {
        auto it = find(s);
        return it != cells_.end() && it->symbol.id == s.id ? it->coefficient : 0.0;
    }

    void add(double value) { constant_ += value; }

    // this += coefficient * s
    void insert(Symbol s, double coefficient)
    {
        auto it = find(s);
        if (it != cells_.end() && it->symbol.id == s.id) {
            it->coefficient += coefficient;
            if (nearZero(it->coefficient)) cells_.erase(it);
        } else if (!nearZero(coefficient)) {
            cells_.insert(it, Cell{s, coefficient});
        }
    }

    // this += factor * other; onNew(symbol) for each symbol this row did not hold before.
    template <typename OnNew>
    void insert(const Row &other, double factor, OnNew &&onNew)
    {
        constant_ += other.constant_ * factor;
        thread_local std::vector<Cell> merged;
        merged.clear();
        merged.reserve(cells_.size() + other.cells_.size());
        auto a = cells_.begin();
        auto b = other.cells_.begin();
        while (a != cells_.end() || b != other.cells_.end()) {
            if (b == other.cells_.end() || (a != cells_.end() && a->symbol.id < b->symbol.id)) {
                merged.push_back(*a++);
            } else if (a == cells_.end() || b->symbol.id < a->symbol.id) {
                const double c = b->coefficient * factor;
                if (!nearZero(c)) {
                    merged.push_back(Cell{b->symbol, c});
                    onNew(b->symbol);
                }
                ++b;
            } else {
                const double c = a->coefficient + b->coefficient * factor;
                if (!nearZero(c)) merged.push_back(Cell{a->symbol, c});
                ++a;
                ++b;
            }
        }
        cells_.swap(merged);
    }

    void insert(const Row &other, double factor)
    {
        insert(other, factor, [](Symbol) {});
    }

    void remove(Symbol s)
    {
        auto it = find(s);
        if (it != cells_.end() && it->symbol.id == s.id) cells_.erase(it);
    }

    void reverseSign()
    {
        constant_ = -constant_;
        for (Cell &c : cells_) c.coefficient = -c.coefficient;
    }

    // Reads "0 = this", which holds s; rewrites it as "s = this".
    void solveFor(Symbol s)
    {
        const double a = coefficientFor(s);
        remove(s);
        constant_ = -constant_ / a;
        for (Cell &c : cells_) c.coefficient = -c.coefficient / a;
    }

    // Reads "lhs = this", which holds rhs; rewrites it as "rhs = this".
    void solveFor(Symbol lhs, Symbol rhs)
    {
        insert(lhs, -1.0);
        solveFor(rhs);
    }

    // Replaces s by row; true if s was in this row. onNew as for insert().
    template <typename OnNew>
    bool substitute(Symbol s, const Row &row, OnNew &&onNew)
    {
        auto it = find(s);
        if (it == cells_.end() || it->symbol.id != s.id) return false;
        const double a = it->coefficient;
        cells_.erase(it);
        insert(row, a, onNew);
        return true;
    }

    bool substitute(Symbol s, const Row &row)
    {
        return substitute(s, row, [](Symbol) {});
    }

private:
    std::vector<Cell>::iterator find(Symbol s)
    {
        return std::lower_bound(cells_.begin(), cells_.end(), s.id,
                                [](const Cell &c, std::uint64_t id) { return c.symbol.id < id; });
    }
    std::vector<Cell>::const_iterator find(Symbol s) const
    {
        return std::lower_bound(cells_.begin(), cells_.end(), s.id,
                                [](const Cell &c, std::uint64_t id) { return c.symbol.id < id; });
    }

    double constant_;
    std::vector<Cell> cells_;
};

// The symbols that stand for one constraint in the tableau. The marker is the symbol that
// appears in no other constraint's equation, so the constraint can later be taken out by
// making the marker basic and dropping its row. other is the second error symbol of a
// non-required equality (violation below the target), or the error of a non-required
// inequality.
struct Tag {
    Symbol marker;
    Symbol other;
};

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

struct VariableInfo {
    Symbol symbol;
    int uses;
};

struct EditInfo {
    Constraint constraint;
    double value; // the value last suggested (or the start value)
};

} // namespace

class Solver::Impl {
public:
    // Tableau invariants, kept by every operation:
    //  - each symbol is basic in at most one row, and no row holds a basic symbol of another,
    //    except that a variable's row may hold other basic variables, of older rows: it reads
    //    their rows (expand() and computeValues() follow them);
    //  - every row whose basic is restricted (slack, error, dummy) is free of external symbols,
    //    so the objective, built from such rows, never holds one either: externals are never
    //    chosen by the simplex and need no sign test;
    //  - restricted basics are >= 0 (their row constant), except rows the dual step has yet to
    //    repair, which are listed in infeasible;
    //  - a dummy is basic only in a row of other dummies with constant 0 (a redundant required
    //    equality), so such rows never change value whatever is pivoted.
    std::unordered_map<Constraint, Tag> constraints;
    std::unordered_map<Variable, VariableInfo> variables;
    std::unordered_map<Variable, EditInfo> edits;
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
    std::vector<std::uint32_t> columnScratch, candidateScratch;
    std::vector<std::pair<std::uint64_t, size_t>> expandHeap;
    std::uint64_t nextSerial = 1;
    // Variables' rows in an order where each comes after the rows it reads (computeValues()).
    // Pivots never change which variables a row reads nor how much (a pivot row holds no
    // variable), so only adding and removing rows makes the order stale.
    struct Step {
        size_t slot;
        size_t readsEnd; // this step's reads end there in orderReads, starting where the last ended
    };
    std::vector<Step> order;
    std::vector<std::pair<double, size_t>> orderReads; // coefficient, slot of the row read
    // Every variable with the slot of its row, or none while it is parametric (0).
    std::vector<std::pair<const Variable *, std::optional<size_t>>> outputs;
    bool orderStale = false;
    std::vector<double> values; // by slot, for variables' rows
    std::vector<Level> levels;                     // highest priority first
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
    std::vector<const Row *> levelRows; // scratch for optimise()
    std::optional<Row> artificial;                 // the objective while an artificial runs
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
    std::uint64_t nextId = 1;
    std::vector<double> ratio, bestRatio; // scratch for the dual ratio test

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

    // Fills values with every variable row's value (a parametric symbol is 0), each after the
    // rows it reads. The order is kept until a row that variables read comes or goes, so a
    // re-solve after a new suggested value only runs through it.
    void computeValues()
    {
        if (orderStale) {
            order.clear();
            orderReads.clear();
            std::vector<char> seen(rows.size(), 0);
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].basic.kind == Kind::External) placeInOrder(i, seen);
            outputs.clear();
            for (const auto &[variable, info] : variables) outputs.emplace_back(&variable, rowOf(info.symbol));
            orderStale = false;
        }
        values.resize(rows.size());
        size_t read = 0;
        for (const Step &step : order) {
            double v = rows[step.slot].row.constant();
            for (; read < step.readsEnd; ++read) v += orderReads[read].first * values[orderReads[read].second];
            values[step.slot] = v;
        }
    }

    // One variable's value, reading only the rows it needs.
    double currentValue(Symbol s)
    {
        Row row(0.0);
        row.insert(s, 1.0);
        expand(row);
        return row.constant();
    }

    void placeInOrder(size_t i, std::vector<char> &seen)
    {
        if (seen[i]) return;
        seen[i] = 1;
        // Rows read first, then this row's reads listed together.
        const std::vector<Cell> &cells = rows[i].row.cells();
        for (const Cell &c : cells)
            if (c.symbol.kind == Kind::External)
                if (const auto j = rowOf(c.symbol)) placeInOrder(*j, seen);
        for (const Cell &c : cells)
            if (c.symbol.kind == Kind::External)
                if (const auto j = rowOf(c.symbol)) orderReads.emplace_back(c.coefficient, *j);
        order.push_back(Step{i, orderReads.size()});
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

    // --- variables and objective levels ---------------------------------------------------

    Symbol acquire(const Variable &v)
    {
        auto [it, added] = variables.try_emplace(v, VariableInfo{Symbol{}, 0});
        if (added) {
            it->second.symbol = makeSymbol(Kind::External);
            orderStale = true;
        }
        ++it->second.uses;
        return it->second.symbol;
    }

    void release(const Constraint &c)
    {
        for (const Expression::Term &t : c.expression().terms()) {
            auto it = variables.find(t.variable);
            if (it == variables.end() || --it->second.uses > 0) continue;
            // No remaining equation mentions the variable, so it can only be basic in a row
            // of its own, which says nothing about the others.
            if (auto i = rowOf(it->second.symbol)) takeRow(*i);
            dropSymbol(it->second.symbol);
            variables.erase(it);
            orderStale = true;
        }
    }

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

    // --- adding ---------------------------------------------------------------------------

    // The constraint as "0 = row" in terms of the current parametric symbols, with its slack,
    // error or dummy symbols added, constant made >= 0.
    Row createRow(const Constraint &c, Tag &tag)
    {
        const Expression &e = c.expression();
        Row row(e.constant());
        for (const Expression::Term &t : e.terms()) {
            row.insert(acquire(t.variable), t.coefficient);
        }
        const bool required = c.isRequired();
        switch (c.relation()) {
        case Relation::LessOrEqual:
        case Relation::GreaterOrEqual: {
            // expr >= 0 becomes expr - slack = 0; a non-required one may fall short by error.
            const double sign = c.relation() == Relation::LessOrEqual ? 1.0 : -1.0;
            tag.marker = makeSymbol(Kind::Slack);
            row.insert(tag.marker, sign);
            if (!required) {
                tag.other = makeSymbol(Kind::Error);
                row.insert(tag.other, -sign);
                levels[levelFor(c.priority())].row.insert(tag.other, 1.0);
            }
            break;
        }
        case Relation::Equal:
            if (required) {
                tag.marker = makeSymbol(Kind::Dummy);
                row.insert(tag.marker, 1.0);
            } else {
                // expr = plus - minus, both >= 0; their sum is the violation.
                tag.marker = makeSymbol(Kind::Error);
                tag.other = makeSymbol(Kind::Error);
                row.insert(tag.marker, -1.0);
                row.insert(tag.other, 1.0);
                Row &objective = levels[levelFor(c.priority())].row;
                objective.insert(tag.marker, 1.0);
                objective.insert(tag.other, 1.0);
            }
            break;
        }
        return row;
    }

    // The symbol to make basic for the new row without losing feasibility: an external if
    // there is one (it is free), else the constraint's own slack or error if its coefficient
    // is negative (then its value, constant / -coefficient, is >= 0).
    static Symbol chooseSubject(const Row &row, const Tag &tag)
    {
        for (const Cell &c : row.cells())
            if (c.symbol.kind == Kind::External) return c.symbol;
        if (tag.marker.pivotable() && row.coefficientFor(tag.marker) < 0) return tag.marker;
        if (tag.other.pivotable() && row.coefficientFor(tag.other) < 0) return tag.other;
        return Symbol{};
    }

    // An edit constraint comes in at its variable's current value, so its row is at 0, and any
    // of its symbols can take it without moving a value. chooseSubject() would give it to the
    // constraint's own error, and the optimisation would then walk, by the lowest-id rule,
    // through every other row at 0 that ties with the error's before the error leaves the
    // basis: over a page of cells that share the edited width, a pivot per cell, each rewriting
    // the rows of the cells below. The symbol that walk starts with (the lowest id that lowers
    // the error) takes the row at once instead; the error is then parametric, at its least.
    // None when no symbol lowers the error.
    static Symbol editSubject(const Row &row, const Tag &tag)
    {
        for (const Cell &c : row.cells())
            if (c.symbol.pivotable() && c.coefficient < 0 && c.symbol.id != tag.marker.id
                && c.symbol.id != tag.other.id)
                return c.symbol;
        return Symbol{};
    }

    // The lowest-id variable in row that is not basic and that no row holds.
    Symbol freshVariable(const Row &row)
    {
        for (const Cell &c : row.cells())
            if (c.symbol.kind == Kind::External && !rowOf(c.symbol) && columnOf(c.symbol).empty())
                return c.symbol;
        return Symbol{};
    }

    static bool allDummies(const Row &row)
    {
        return std::all_of(row.cells().begin(), row.cells().end(),
                           [](const Cell &c) { return c.symbol.kind == Kind::Dummy; });
    }

    // edit: c holds an edit variable at its current value (addEditVariable()).
    bool add(const Constraint &c, bool edit = false)
    {
        if (constraints.count(c)) return false;
        const Expression &e = c.expression();
        if (!std::isfinite(e.constant())) return false;
        for (const Expression::Term &t : e.terms())
            if (!std::isfinite(t.coefficient)) return false;

        Tag tag;
        Row row = createRow(c, tag);
        // A variable that no row holds yet can take the equation as it is written, naming other
        // variables' rows rather than copying them in: nothing else changes, and rows stay
        // short however long a chain of such equations grows.
        if (const Symbol fresh = freshVariable(row); fresh.valid()) {
            row.solveFor(fresh);
            insertRow(fresh, std::move(row));
            constraints.emplace(c, tag);
            optimise();
            dualOptimise();
            return true;
        }
        expand(row);
        if (row.constant() < 0) row.reverseSign();
        Symbol subject = chooseSubject(row, tag);
        if (!subject.valid() && allDummies(row)) {
            // Only pinned symbols are left: the equality follows from the required ones
            // present, or contradicts them. A redundant one keeps a row of its own, so that
            // removing it or its twin later leaves the other in force.
            if (!nearZero(row.constant())) {
                release(c);
                dropSymbol(tag.marker);
                return false;
            }
            subject = tag.marker;
        }
        if (edit && subject.valid() && subject.kind != Kind::External && nearZero(row.constant())) {
            if (const Symbol s = editSubject(row, tag); s.valid()) {
                row.add(-row.constant()); // rounding: the row is at 0
                subject = s;
            }
        }
        if (subject.valid()) {
            row.solveFor(subject);
            substitute(subject, row, std::nullopt);
            insertRow(subject, std::move(row));
        } else if (!addWithArtificialVariable(std::move(row))) {
            release(c);
            dropSymbol(tag.marker);
            dropSymbol(tag.other);
            return false;
        }
        constraints.emplace(c, tag);
        optimise();
        dualOptimise();
        return true;
    }

    // Phase one for a required row with no safe subject: make an artificial variable basic for
    // it and minimise that variable. If it cannot reach 0 the constraint contradicts the
    // required ones present, and the tableau goes back to exactly what it was.
    bool addWithArtificialVariable(Row row)
    {
        startJournal();
        const Symbol art = makeSymbol(Kind::Slack);
        artificial = row;
        insertRow(art, std::move(row));
        optimiseArtificial();
        const bool satisfiable = nearZero(artificial->constant());
        artificial.reset();
        if (!satisfiable) {
            rollBack();
            dropSymbol(art);
            infeasible.clear();
            return false;
        }
        journal.reset();
        if (auto i = rowOf(art)) {
            // Still basic (at 0): hand its row to another symbol. A row of dummies only keeps
            // one of them basic, which is the redundant-equality form.
            if (!rows[*i].row.cells().empty()) {
                // The row is at 0, so any of its symbols keeps every row feasible; the one that
                // the fewest rows hold rewrites the fewest. (The lowest id, often a symbol a
                // whole page shares such as its width's, would rewrite the page.)
                const auto &cells = rows[*i].row.cells();
                Symbol entering;
                size_t fewest = 0;
                for (const Cell &c : cells) {
                    if (!c.symbol.pivotable()) continue;
                    const size_t held = columns[c.symbol.column].size(); // may count a row twice
                    if (!entering.valid() || held < fewest) entering = c.symbol, fewest = held;
                }
                pivot(*i, entering.valid() ? entering : cells.front().symbol);
            } else {
                takeRow(*i);
            }
        }
        // The artificial is parametric now, at 0: dropping its column changes no value.
        for (std::uint32_t i : columnOf(art)) rows[i].row.remove(art);
        dropSymbol(art);
        for (Level &l : levels) l.row.remove(art);
        return true;
    }

    // --- removing -------------------------------------------------------------------------

    void removeErrorEffects(Symbol error, Level &level)
    {
        objectiveChangedEverywhere();
        if (const Row *r = findRow(error))
            level.row.insert(*r, -1.0);
        else
            level.row.insert(error, -1.0);
    }

    // The row to pivot the marker into so that dropping the marker's row afterwards keeps
    // every restricted basic feasible: a dummy row first (it holds no value), then the usual
    // ratio test for the marker going up, then going down, and only then a free row.
    std::optional<size_t> rowForMarker(Symbol marker)
    {
        std::optional<size_t> dummy, up, down, free;
        double upRatio = 0, downRatio = 0;
        for (const size_t i : columnOf(marker)) {
            const double a = rows[i].row.coefficientFor(marker);
            const Symbol b = rows[i].basic;
            const double c = rows[i].row.constant();
            if (b.kind == Kind::Dummy) {
                if (!dummy || b.id < rows[*dummy].basic.id) dummy = i;
            } else if (b.kind == Kind::External) {
                if (!free || b.id < rows[*free].basic.id) free = i;
            } else if (a < 0) {
                if (better(-c / a, b, upRatio, up)) upRatio = -c / a, up = i;
            } else {
                if (better(c / a, b, downRatio, down)) downRatio = c / a, down = i;
            }
        }
        return dummy ? dummy : up ? up : down ? down : free;
    }

    // Smaller ratio wins; ties go to the lower symbol id (which keeps the simplex from
    // cycling on degenerate tableaux).
    bool better(double ratio, Symbol basic, double bestRatio, std::optional<size_t> best) const
    {
        if (!best) return true;
        if (ratio < bestRatio - Epsilon) return true;
        return ratio <= bestRatio + Epsilon && basic.id < rows[*best].basic.id;
    }

    bool remove(const Constraint &c)
    {
        auto it = constraints.find(c);
        if (it == constraints.end()) return false;
        const Tag tag = it->second;
        constraints.erase(it);

        if (!c.isRequired()) {
            const size_t li = existingLevel(c.priority());
            if (tag.marker.kind == Kind::Error) removeErrorEffects(tag.marker, levels[li]);
            if (tag.other.kind == Kind::Error) removeErrorEffects(tag.other, levels[li]);
            if (--levels[li].uses == 0) levels.erase(levels.begin() + std::ptrdiff_t(li));
            objectiveChangedEverywhere();
        }

        // The marker appears only in this constraint's equation: once it is basic, its row
        // is that equation and can go.
        if (auto i = rowOf(tag.marker)) {
            takeRow(*i);
        } else if (auto j = rowForMarker(tag.marker)) {
            const Symbol leaving = rows[*j].basic;
            Row row = takeRow(*j);
            row.solveFor(leaving, tag.marker);
            expand(row);
            substitute(tag.marker, row, std::nullopt);
        }
        // With the marker's row gone, the other error symbol is in no equation left either:
        // it appeared only in this constraint's. (Unless it is basic: its row then stays, a
        // harmless one, and so does its symbol.)
        dropSymbol(tag.marker);
        if (!rowOf(tag.other)) dropSymbol(tag.other);

        release(c);
        optimise();
        dualOptimise();
        return true;
    }

    // --- simplex ----------------------------------------------------------------------------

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

    // --- edit variables ---------------------------------------------------------------------

    void suggest(EditInfo &info, double value)
    {
        const double delta = value - info.value;
        info.value = value;
        const Tag tag = constraints.at(info.constraint);
        // The edit equation is v - value = plus - minus. Moving the target by delta is the same
        // as reading plus as (plus + delta): shift every row that holds plus accordingly.
        if (auto i = rowOf(tag.marker)) {
            BasicRow &r = rows[*i];
            r.row.add(-delta);
            if (r.row.constant() < -Epsilon) infeasible.push_back(r.basic);
        } else {
            for (const std::uint32_t i : columnOf(tag.marker)) {
                BasicRow &r = rows[i];
                const double a = r.row.coefficientFor(tag.marker);
                r.row.add(a * delta);
                if (r.basic.pivotable() && r.row.constant() < -Epsilon) infeasible.push_back(r.basic);
            }
        }
        dualOptimise();
    }
};

Solver::Solver() : d_(std::make_unique<Impl>()) {}
Solver::~Solver() = default;
Solver::Solver(Solver &&) noexcept = default;
Solver &Solver::operator=(Solver &&) noexcept = default;

bool Solver::addConstraint(const Constraint &c) { return d_->add(c); }

bool Solver::removeConstraint(const Constraint &c) { return d_->remove(c); }

bool Solver::hasConstraint(const Constraint &c) const { return d_->constraints.count(c) > 0; }

bool Solver::addEditVariable(const Variable &v, double priority)
{
    if (d_->edits.count(v) || std::isnan(priority) || priority >= Priority::Required) return false;
    auto known = d_->variables.find(v);
    const double start = known != d_->variables.end() ? d_->currentValue(known->second.symbol) : v.value();
    const Constraint c(v, Relation::Equal, start, priority);
    if (!d_->add(c, true)) return false; // cannot fail for a non-required constraint
    d_->edits.emplace(v, EditInfo{c, start});
    return true;
}

bool Solver::removeEditVariable(const Variable &v)
{
    auto it = d_->edits.find(v);
    if (it == d_->edits.end()) return false;
    d_->remove(it->second.constraint);
    d_->edits.erase(it);
    return true;
}

bool Solver::hasEditVariable(const Variable &v) const { return d_->edits.count(v) > 0; }

bool Solver::suggestValue(const Variable &v, double value)
{
    auto it = d_->edits.find(v);
    if (it == d_->edits.end() || !std::isfinite(value)) return false;
    d_->suggest(it->second, value);
    return true;
}

void Solver::updateVariables()
{
    d_->computeValues();
    for (const auto &[variable, slot] : d_->outputs)
        variable->setValue((slot ? d_->values[*slot] : 0.0) + 0.0); // + 0.0 turns -0 into 0
}

void Solver::reset() { d_ = std::make_unique<Impl>(); }

int Solver::constraintCount() const
{
    return int(d_->constraints.size() - d_->edits.size());
}

} // namespace kit::solver
