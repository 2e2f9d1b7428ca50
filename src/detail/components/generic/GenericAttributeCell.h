#pragma once

#include "detail/framework/ZQDetailBaseComponent.h"

// The card of a generic-category component, built in code: the heading (`titleLabel`, 16
// points), a hairline (`seperateLine`) and the attribute grid (`attriView`) of the items'
// caption and value labels (ZQBaseCommonOrderCell's grid: fonts, colours and line counts of
// each item, two items side by side where "perLineNum" says 2). The grid is built on the
// first update with items; a reused cell keeps it for items of the same layout and rebuilds it
// for others. Without items the card shows the heading and the hairline only.
//
// Main thread only.
class GenericAttributeCell : public ZQDetailBaseComponent {
    Q_OBJECT
public:
    GenericAttributeCell();
    ~GenericAttributeCell() override;

    kit::View *containterView() const { return containterView_; }
    kit::Label *titleLabel() const { return titleLabel_; }
    kit::View *seperateLine() const { return seperateLine_; }
    // Whether the item labels have been built.
    bool hasDrawn() const { return !attriLabelKeyArray().isEmpty(); }

    void updateCell() override;

    static constexpr double kGridGap = 15; // hairline to grid, grid to the card's bottom

private:
    kit::View *containterView_ = nullptr;
    kit::Label *titleLabel_ = nullptr;
    kit::View *seperateLine_ = nullptr;
};
