#pragma once

#include "ui/cells/ZQCellToControllerActionProtocal.h"

#include "kit/core/WeakRef.h"
#include "kit/ui/table/TableViewCell.h"

#include <any>
#include <memory>

class ZQBaseModel;

// A row's position in its list: drawn by the cells (separator lines, card insets), computed by
// the list sources for each model's cellType().
enum ZQCellBgType : qint64 {
    ZQCellBgTypeNone = 0,   // an empty list, or a cell that does not use it
    ZQCellBgTypeFirst = 1,  // the first of several rows
    ZQCellBgTypeMiddle = 2, // neither first nor last
    ZQCellBgTypeLast = 3,   // the last of several rows
    ZQCellBgTypeSingle = 4, // the only row
};

// The base of every table row. The table sources fill a cell in one order: actionDelegate,
// resetCell(), cellModel (which copies the model's cellType() into bgType()), updateCell().
//
//   class ZQBidServiceDecorationCell : public ZQBaseCell {
//   public:
//       ZQBidServiceDecorationCell() { /* build views and constraints once */ }
//       void updateCell() override
//       {
//           ZQBaseCell::updateCell();
//           auto m = std::static_pointer_cast<ZQBidServiceDecorationModel>(cellModel());
//           title_->setText(m->title());
//       }
//       void grabTapped() { reportAction(this, ZQCellActionTagGrab, cellModel()); }
//   };
//
// Subclasses register with a ComponentRegistry stem. Main thread only.
class ZQBaseCell : public kit::TableViewCell {
    Q_OBJECT
public:
    explicit ZQBaseCell(QWidget *parent = nullptr);
    ~ZQBaseCell() override;

    std::shared_ptr<ZQBaseModel> cellModel() const { return cellModel_; }
    // Stores the model and takes its cellType() as bgType(); does not call updateCell().
    void setCellModel(const std::shared_ptr<ZQBaseModel> &model);
    qint64 bgType() const { return bgType_; }
    void setBgType(qint64 type) { bgType_ = type; }
    ZQCellToControllerActionProtocal *actionDelegate() const { return actionDelegate_.get(); }
    void setActionDelegate(ZQCellToControllerActionProtocal *delegate) { actionDelegate_ = delegate; }

    // Hooks, empty here; overrides call the base first.
    // Clears what the previous model left, before a reused cell gets its next model.
    virtual void resetCell() {}
    // Fills the views from cellModel().
    virtual void updateCell() {}
    virtual void reload() {}
    virtual void cancel() {}

    // The row position of row `index` among `count` rows (ZQCellBgType).
    static qint64 plainStyleWithIndex(qint64 index, qint64 count);

protected:
    // Tells the action delegate, when there is one, that `view` was touched.
    void reportAction(QWidget *view, qint32 tag, const std::any &parameter = {});

private:
    std::shared_ptr<ZQBaseModel> cellModel_;
    kit::WeakRef<ZQCellToControllerActionProtocal> actionDelegate_;
    qint64 bgType_ = ZQCellBgTypeNone;
};
