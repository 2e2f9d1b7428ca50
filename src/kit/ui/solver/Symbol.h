#pragma once

#include <cstdint>

// Internal to the solver (Solver.cpp and the headers beside it): the symbols its tableau is
// written in.
namespace kit::solver {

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
    // Where the solver lists the rows that hold the symbol (Tableau::columns); reused once the
    // symbol is gone.
    std::uint32_t column = 0;

    bool valid() const { return id != 0; }
    // Restricted symbols are the ones the simplex may move (>= 0); dummies are restricted too
    // but pinned, and externals are free.
    bool pivotable() const { return kind == Kind::Slack || kind == Kind::Error; }
};

} // namespace kit::solver
