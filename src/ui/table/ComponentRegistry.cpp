/*
 * Keeps stem → (model factory, cell factory) pairs in a hash guarded by a mutex. The model and
 * cell factories are handed back to callers, and callers make the cells from them.
 */
#include "ui/table/ComponentRegistry.h"

#include "ui/cells/ZQBaseCell.h"

#include "foundation/tools/ZQBaseModel.h"

ComponentRegistry &ComponentRegistry::shared()
{
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::add(const QString &stem, ModelFactory model, CellFactory cell)
{
    // An empty stem or an empty factory is ignored without notice.
    if (stem.isEmpty() || !model || !cell) return;
    QMutexLocker lock(&mutex_);
    components_.insert(stem, Component{std::move(model), std::move(cell)});
}

bool ComponentRegistry::contains(const QString &stem) const
{
    QMutexLocker lock(&mutex_);
    return components_.contains(stem);
}

std::shared_ptr<ZQBaseModel> ComponentRegistry::createModel(const QString &stem) const
{
    // The factory is copied under the lock and called after it is released. A factory that itself
    // calls into the registry therefore does not block on the non-recursive mutex.
    ModelFactory factory;
    {
        QMutexLocker lock(&mutex_);
        const auto it = components_.constFind(stem);
        if (it == components_.constEnd()) return nullptr;
        factory = it->model;
    }
    auto model = factory();
    if (model) model->setIdentifier(stem);
    return model;
}

ComponentRegistry::CellFactory ComponentRegistry::cellFactory(const QString &stem) const
{
    QMutexLocker lock(&mutex_);
    // For an unknown stem, value() returns a default Component, so the cell factory comes back
    // empty.
    return components_.value(stem).cell;
}

QStringList ComponentRegistry::stems() const
{
    QMutexLocker lock(&mutex_);
    return components_.keys();
}
