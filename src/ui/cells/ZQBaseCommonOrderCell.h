#pragma once

#include "ui/cells/AttributeItem.h"
#include "ui/cells/ZQBaseCell.h"

#include <QList>
#include <QPointer>
#include <QVariantList>

namespace kit {
class Label;
class View;
} // namespace kit

// The base of every row that shows server-described attribute items (the generic category):
// a grid of caption and value labels inside one container view, `attriView`, which the subclass
// makes and places. The per-line counts say how many items share each line from the top: 1 one
// item across the width, 2 two items in the two halves; other counts lay out nothing.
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
// Layout: a caption is as wide as its length × its font size (never wider than its line or
// half), its value takes the rest of the line or half; captions are centred vertically on their
// value. The first line's values start at the container's top, each further line 11 points
// below the value of the item before it. Counts that run past the items lay the rest out one per
// line, and items the counts leave out get one line each. The last line holds the container's
// bottom (at or below both values of a pair), so the grid's height follows its labels. A single
// item alone is a grid of its own: caption and value 2 points apart, the value the container's
// full height.
//
// A reused cell keeps its labels while the next row has the same layout (item count, per-line
// counts, fonts, colours, line counts, caption lengths) and only changes their texts; any other
// row rebuilds the grid, and a row without items leaves it empty. Main thread only.
class ZQBaseCommonOrderCell : public ZQBaseCell {
    Q_OBJECT
public:
    explicit ZQBaseCommonOrderCell(QWidget *parent = nullptr);
    ~ZQBaseCommonOrderCell() override;

    kit::View *attriView() const { return attriView_; }
    void setAttriView(kit::View *view);
    const QList<kit::Label *> &attriLabelKeyArray() const { return attriLabelKeyArray_; }
    const QList<kit::Label *> &attriLabelValueArray() const { return attriLabelValueArray_; }
    const QVariantList &attriItems() const { return attriItems_; }
    const QVariantList &attriPerLineArray() const { return attriPerLineArray_; }

    // The subclass's duty in updateCell(): shows the items with the per-line counts (the row
    // model's "attriArray" and "perLineNum").
    void updateAttributes(const QVariantList &items, const QVariantList &perLineCounts);

    // The layout steps (labels and items must be in place).
    void createAttriLabelLayout();
    void perLineOneAttriLabelLayout(int index);
    void perLineTwoAttriLabelLayout(int index);

    static constexpr double kSingleItemGap = 2; // caption to value in a one-item grid
    static constexpr double kHalfGap = 2;       // each side of the centre line between two halves
    static constexpr double kLineGap = 11;      // between lines

private:
    void clearLabels();
    void buildLabels();
    // The value label the line of `index` hangs from (null for the first line).
    kit::Label *valueAbove(int index) const;
    void holdBottom(QList<kit::Label *> values);

    QPointer<kit::View> attriView_;
    QList<kit::Label *> attriLabelKeyArray_;
    QList<kit::Label *> attriLabelValueArray_;
    QVariantList attriItems_;
    QVariantList attriPerLineArray_;
    QList<AttributeItem> built_;   // the items the labels were built for
    QList<qint64> builtCounts_;    // and their per-line counts
};
