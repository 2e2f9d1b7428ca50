#pragma once

#include <QHashFunctions>
#include <QMetaType>

// The address of a row (of a table) or an item (of a grid): its section and its place in it.
namespace kit {

struct IndexPath {
    int section = 0;
    int row = 0;

    int item() const { return row; }
    bool isValid() const { return section >= 0 && row >= 0; }
    auto operator<=>(const IndexPath &) const = default;
    bool operator==(const IndexPath &) const = default;
};

inline size_t qHash(const IndexPath &p, size_t seed = 0) { return qHashMulti(seed, p.section, p.row); }

} // namespace kit

Q_DECLARE_METATYPE(kit::IndexPath)
