#pragma once

#include "kit/ui/solver/Expression.h"
#include "kit/ui/solver/Variable.h"

namespace kit::test {

// The four unknowns of a view's frame, with its derived edges, for solver tests and benches.
struct LayoutFrame {
    solver::Variable left, top, width, height;
    solver::Expression right() const { return left + width; }
    solver::Expression bottom() const { return top + height; }
    solver::Expression centerX() const { return left + width / 2; }
    solver::Expression centerY() const { return top + height / 2; }
};

} // namespace kit::test
