#pragma once

#include "kit/ui/solver/Symbol.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Internal to the solver (Solver.cpp and the headers beside it): its linear rows. Kept in a
// header so that the solver's loops inline them.
namespace kit::solver {

// Coefficients and values closer to zero than this are zero: they are the rounding left over
// when a pivot cancels a term, and keeping them would let noise steer the pivot choices.
inline constexpr double Epsilon = 1e-8;

inline bool nearZero(double v) { return v < Epsilon && v > -Epsilon; }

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

} // namespace kit::solver
