#pragma once

#include "ui/cells/AttributeGrid.h"
#include "ui/cells/ZQBaseCell.h"

#include <QList>
#include <QVariantList>

namespace kit {
class Label;
class View;
} // namespace kit

// The base of every row that shows server-described attribute items (the generic category):
// an AttributeGrid of caption and value labels inside one container view, `attriView`, which
// the subclass makes and places, with the rows' numbers (11 points between lines, captions of
// 14 points per character when an item gives no size).
//
//   class ZQBidServiceCommonOrderCell : public ZQBaseCommonOrderCell {
//   public:
//       ZQBidServiceCommonOrderCell()
//       {
//           auto *grid = new kit::View(contentView());
//           kit::makeConstraints(grid, …);
//           setAttriView(grid);
//       }
//       void updateCell() override
//       {
//           ZQBaseCommonOrderCell::updateCell();
//           auto m = std::static_pointer_cast<ZQBidServiceCommonOrderModel>(cellModel());
//           updateAttributes(m->attriArray(), m->attriPerLineArray());
//       }
//   };
//
// The layout and its rules are AttributeGrid's. A reused cell keeps its labels while the next
// row has the same layout and only changes their texts; any other row rebuilds the grid (and
// lays the cell out at once), and a row without items leaves it empty. Main thread only.
class ZQBaseCommonOrderCell : public ZQBaseCell {
    Q_OBJECT
public:
    explicit ZQBaseCommonOrderCell(QWidget *parent = nullptr);
    ~ZQBaseCommonOrderCell() override;

    kit::View *attriView() const { return grid_.attriView(); }
    void setAttriView(kit::View *view) { grid_.setAttriView(view); }
    const QList<kit::Label *> &attriLabelKeyArray() const { return grid_.keyLabels(); }
    const QList<kit::Label *> &attriLabelValueArray() const { return grid_.valueLabels(); }
    const QVariantList &attriItems() const { return grid_.items(); }
    const QVariantList &attriPerLineArray() const { return grid_.perLineCounts(); }

    // The subclass's duty in updateCell(): shows the items with the per-line counts (the row
    // model's "attriArray" and "perLineNum").
    void updateAttributes(const QVariantList &items, const QVariantList &perLineCounts);

    // The layout steps (labels and items must be in place).
    void createAttriLabelLayout() { grid_.createLayout(); }
    void perLineOneAttriLabelLayout(int index) { grid_.layoutOne(index); }
    void perLineTwoAttriLabelLayout(int index) { grid_.layoutTwo(index); }

    static constexpr double kSingleItemGap = 2; // caption to value in a one-item grid
    static constexpr double kHalfGap = 2;       // each side of the centre line between two halves
    static constexpr double kLineGap = 11;      // between lines

private:
    AttributeGrid grid_;
};
