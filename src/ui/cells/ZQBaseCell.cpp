/*
 * Holds a row's model and its background type, maps row positions to types, and reaches the action
 * delegate only through a weak reference.
 */
#include "ui/cells/ZQBaseCell.h"

#include "foundation/tools/ZQBaseModel.h"

ZQBaseCell::ZQBaseCell(QWidget *parent) : kit::TableViewCell(parent) {}

ZQBaseCell::~ZQBaseCell() = default;

void ZQBaseCell::setCellModel(const std::shared_ptr<ZQBaseModel> &model)
{
    cellModel_ = model;
    bgType_ = model ? model->cellType() : ZQCellBgTypeNone;
}

qint64 ZQBaseCell::plainStyleWithIndex(qint64 index, qint64 count)
{
    // A count below one gives none; with three rows, index 0 is First, 1 Middle and 2 Last.
    if (count < 1) return ZQCellBgTypeNone;
    if (count == 1) return ZQCellBgTypeSingle;
    if (index == 0) return ZQCellBgTypeFirst;
    if (index == count - 1) return ZQCellBgTypeLast;
    return ZQCellBgTypeMiddle;
}

void ZQBaseCell::reportAction(QWidget *view, qint32 tag, const std::any &parameter)
{
    if (ZQCellToControllerActionProtocal *delegate = actionDelegate_.get()) delegate->ActionFromView(view, tag, parameter);
}
