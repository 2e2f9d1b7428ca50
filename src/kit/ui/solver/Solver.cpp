#include "kit/ui/solver/Solver.h"

#include "kit/ui/solver/Simplex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kit::solver {

namespace {

// The symbols that stand for one constraint in the tableau. The marker is the symbol that
// appears in no other constraint's equation, so the constraint can later be taken out by
// making the marker basic and dropping its row. other is the second error symbol of a
// non-required equality (violation below the target), or the error of a non-required
// inequality.
struct Tag {
    Symbol marker;
    Symbol other;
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

// Constraints and edit variables turned into tableau rows and taken out again, on top of the
// simplex steps; the answer read off the rows.
class Solver::Impl : public Simplex {
public:
    std::unordered_map<Constraint, Tag> constraints;
    std::unordered_map<Variable, VariableInfo> variables;
    std::unordered_map<Variable, EditInfo> edits;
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
    std::vector<double> values; // by slot, for variables' rows

    // --- the answer -----------------------------------------------------------------------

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

    // --- variables --------------------------------------------------------------------------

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
