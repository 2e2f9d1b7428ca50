#pragma once

#include "kit/ui/layout/Expression.h"
#include "kit/ui/layout/Variable.h"

namespace kit::test {

// The four unknowns of a view's frame, with its derived edges, for solver tests and benches.
struct LayoutFrame {
    layout::Variable left, top, width, height;
    layout::Expression right() const { return left + width; }
    layout::Expression bottom() const { return top + height; }
    layout::Expression centerX() const { return left + width / 2; }
    layout::Expression centerY() const { return top + height / 2; }
};

} // namespace kit::test
