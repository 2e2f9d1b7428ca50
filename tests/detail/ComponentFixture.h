#pragma once

#include "detail/DetailFixture.h"

#include <cmath>
#include <memory>

namespace detailtest {

// One detail component off screen: its cell and model from the registry, filled the way the
// detail source and the table do (cleaned fields, fill, reset, model, update) and laid out at
// the phone's width.
struct Component {
    QString stem;
    std::unique_ptr<ZQBaseCell> cell;
    std::shared_ptr<ZQDetailModel> model;

    static constexpr double kWidth = 375;

    explicit Component(const QString &stem) : stem(stem), cell(ComponentRegistry::shared().cellFactory(stem)())
    {
        cell->resize(int(kWidth), 400);
    }
    Component(const QString &stem, const QVariantMap &fields) : Component(stem) { show(fields); }

    // Gives the cell a new model of the same stem made from `fields`.
    void show(const QVariantMap &fields)
    {
        model = std::dynamic_pointer_cast<ZQDetailModel>(ComponentRegistry::shared().createModel(stem));
        model->setDic(fields);
        model->fillModelWithDic(model->dic());
        cell->resetCell();
        cell->setCellModel(model);
        cell->updateCell();
        layout();
    }
    // Lays the cell out at its fitting height.
    void layout()
    {
        cell->resize(int(kWidth), int(std::ceil(height())));
        kit::layoutIfNeeded(cell.get());
    }
    double height() const { return kit::fittingSize(cell->contentView(), kWidth).height(); }

    template <class T = kit::Label>
    T *part(const QString &name) const
    {
        return cell->findChild<T *>(name);
    }
    QString text(const QString &label) const
    {
        const kit::Label *l = part(label);
        return l ? l->text() : QStringLiteral("<no %1>").arg(label);
    }
};

} // namespace detailtest
