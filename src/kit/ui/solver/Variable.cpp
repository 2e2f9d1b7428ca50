/*
 * Keeps a variable's name and last written value in one shared Data block, so copies of a handle
 * read and write the same state.
 */
#include "kit/ui/solver/Variable.h"

namespace kit::solver {

struct Variable::Data {
    QString name;
    double value = 0;
};

Variable::Variable() : Variable(QString()) {}

Variable::Variable(QString name) : d_(std::make_shared<Data>(Data{std::move(name), 0})) {}

QString Variable::name() const { return d_->name; }

double Variable::value() const { return d_->value; }

void Variable::setValue(double value) const { d_->value = value; }

} // namespace kit::solver
