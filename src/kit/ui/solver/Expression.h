#pragma once

#include "kit/ui/solver/Variable.h"

#include <QList>

namespace kit::solver {

// A linear expression: sum of coefficient * Variable, plus a constant. Built with + - * / from
// variables, numbers and other expressions; multiplying two expressions that both hold variables
// is not linear and does not compile.
//
//   Variable left, width;
//   Expression right = left + width;        // 1*left + 1*width + 0
//   Expression half = 0.5 * width + 10;     // 0.5*width + 10
//
// Terms keep the order in which they were written and may repeat a variable; reduced() merges
// them. Plain value type.
class Expression {
public:
    struct Term {
        Variable variable;
        double coefficient = 1;
    };

    Expression(double constant = 0); // implicit: numbers take part in expressions
    Expression(const Variable &variable, double coefficient = 1); // implicit, as above

    const QList<Term> &terms() const { return terms_; }
    double constant() const { return constant_; }

    // Same value with one term per variable (in order of first appearance) and no term whose
    // coefficient is zero.
    Expression reduced() const;

    // The expression evaluated with the variables' current values.
    double value() const;

    Expression &operator+=(const Expression &other);
    Expression &operator-=(const Expression &other);
    Expression &operator*=(double factor);
    Expression &operator/=(double divisor);

private:
    QList<Term> terms_;
    double constant_ = 0;
};

Expression operator+(Expression lhs, const Expression &rhs);
Expression operator-(Expression lhs, const Expression &rhs);
Expression operator-(Expression e);
Expression operator*(Expression e, double factor);
Expression operator*(double factor, Expression e);
Expression operator/(Expression e, double divisor);

} // namespace kit::solver
