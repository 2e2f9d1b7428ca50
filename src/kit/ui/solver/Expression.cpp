/*
 * Represents a linear expression as a list of (variable, coefficient) terms plus a constant. The
 * arithmetic operators append or scale terms without merging them, so one variable may appear
 * several times. reduced() merges those repeats and drops zero terms. value() evaluates the
 * expression with each variable's current value.
 */
#include "kit/ui/solver/Expression.h"

#include <algorithm>

namespace kit::solver {

Expression::Expression(double constant) : constant_(constant) {}

Expression::Expression(const Variable &variable, double coefficient)
    : terms_{Term{variable, coefficient}}
{
}

Expression Expression::reduced() const
{
    // The constant is copied as is; only the terms need merging.
    Expression out(constant_);
    out.terms_.reserve(terms_.size());
    // Expressions of a layout hold a handful of terms: a linear search beats hashing.
    for (const Term &t : terms_) {
        // Terms match when they hold the same variable handle; the first occurrence keeps its
        // place in the order.
        auto it = std::find_if(out.terms_.begin(), out.terms_.end(),
                               [&](const Term &o) { return o.variable == t.variable; });
        if (it == out.terms_.end())
            out.terms_.append(t);
        else
            it->coefficient += t.coefficient;
    }
    // Example: x + 2y − x gives x a coefficient of 1 + (−1) = 0, which is dropped, leaving 2y.
    out.terms_.removeIf([](const Term &t) { return t.coefficient == 0; });
    return out;
}

double Expression::value() const
{
    double sum = constant_;
    for (const Term &t : terms_) sum += t.coefficient * t.variable.value();
    return sum;
}

Expression &Expression::operator+=(const Expression &other)
{
    // Repeated variables stay separate terms until reduced().
    terms_.append(other.terms_);
    constant_ += other.constant_;
    return *this;
}

Expression &Expression::operator-=(const Expression &other)
{
    // Subtraction appends the other side's terms with negated coefficients rather than cancelling
    // them here.
    for (const Term &t : other.terms_) terms_.append(Term{t.variable, -t.coefficient});
    constant_ -= other.constant_;
    return *this;
}

Expression &Expression::operator*=(double factor)
{
    for (Term &t : terms_) t.coefficient *= factor;
    constant_ *= factor;
    return *this;
}

Expression &Expression::operator/=(double divisor)
{
    for (Term &t : terms_) t.coefficient /= divisor;
    constant_ /= divisor;
    return *this;
}

// Each binary operator takes its expression by value and returns the modified copy, leaving the
// caller's operands unchanged.
Expression operator+(Expression lhs, const Expression &rhs) { return lhs += rhs; }
Expression operator-(Expression lhs, const Expression &rhs) { return lhs -= rhs; }
// Negation is scaling by −1, which flips every coefficient and the constant.
Expression operator-(Expression e) { return e *= -1; }
Expression operator*(Expression e, double factor) { return e *= factor; }
Expression operator*(double factor, Expression e) { return e *= factor; }
Expression operator/(Expression e, double divisor) { return e /= divisor; }

} // namespace kit::solver
