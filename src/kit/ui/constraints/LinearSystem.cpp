#include "kit/ui/constraints/LinearSystem.h"

#include <QHash>

namespace kit::detail {

bool Row::operator==(const Row &o) const
{
    if (constant != o.constant || relation != o.relation || priority != o.priority || terms.size() != o.terms.size())
        return false;
    for (qsizetype i = 0; i < terms.size(); ++i)
        if (terms[i].variable != o.terms[i].variable || terms[i].coefficient != o.terms[i].coefficient) return false;
    return true;
}

// Placeholder until the solver is in the tree: keeps the rows, solves nothing.
struct LinearSystem::Impl {
    int variables = 0;
    QHash<quint64, Row> rows;
};

LinearSystem::LinearSystem() : d(std::make_unique<Impl>()) {}
LinearSystem::~LinearSystem() = default;
int LinearSystem::newVariable() { return d->variables++; }
bool LinearSystem::add(quint64 key, const Row &row)
{
    d->rows.insert(key, row);
    return true;
}
void LinearSystem::remove(quint64 key) { d->rows.remove(key); }
bool LinearSystem::contains(quint64 key) const { return d->rows.contains(key); }
void LinearSystem::solve() {}
double LinearSystem::value(int) const { return 0; }

} // namespace kit::detail
