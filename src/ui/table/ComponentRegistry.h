#pragma once

#include "kit/core/Registry.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>

class ZQBaseCell;
class ZQBaseModel;

// The fixed table of row components: a stem names one row model and one cell (by convention the
// classes "<stem>Model" and "<stem>Cell") and is the cell's reuse identifier. Table sources
// map the kinds a server sends to stems in their own fixed table (registerComponents()) and make
// rows only through here, so text from a server never names a class and an unknown kind or stem
// makes no row.
//
// Every library registers its components in one explicit function that the app runs at start-up:
//
//   void registerBidListComponents()
//   {
//       auto &components = ComponentRegistry::shared();
//       components.add<ZQBidServiceDecorationModel, ZQBidServiceDecorationCell>("ZQBidServiceDecoration");
//       …
//   }
//
// Models are made with kit::make (their hooks run). Registering a stem again replaces it.
// Thread-safe; cells are made on the main thread.
class ComponentRegistry {
public:
    using ModelFactory = std::function<std::shared_ptr<ZQBaseModel>()>;
    using CellFactory = std::function<ZQBaseCell *()>;

    static ComponentRegistry &shared();

    void add(const QString &stem, ModelFactory model, CellFactory cell);
    template <class Model, class Cell>
    void add(const QString &stem);

    bool contains(const QString &stem) const;
    // A new model of the stem, with its identifier set to the stem; null for an unknown stem.
    std::shared_ptr<ZQBaseModel> createModel(const QString &stem) const;
    // The stem's cell factory; empty for an unknown stem.
    CellFactory cellFactory(const QString &stem) const;
    QStringList stems() const;

private:
    struct Component {
        ModelFactory model;
        CellFactory cell;
    };
    mutable QMutex mutex_;
    QHash<QString, Component> components_;
};

template <class Model, class Cell>
void ComponentRegistry::add(const QString &stem)
{
    static_assert(std::is_base_of_v<ZQBaseModel, Model> && std::is_base_of_v<ZQBaseCell, Cell>);
    add(stem, [] { return std::static_pointer_cast<ZQBaseModel>(kit::make<Model>()); }, [] { return new Cell; });
}
