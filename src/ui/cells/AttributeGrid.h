#pragma once

#include "ui/cells/AttributeItem.h"

#include <QList>
#include <QPointer>
#include <QVariantList>

namespace kit {
class Label;
class View;
} // namespace kit

// A grid of server-described attribute items (the generic category): caption and value labels
// inside one container view, laid out by the per-line counts. Rows of the lists and details
// (ZQBaseCommonOrderCell) and the pop-up card of the category draw the same grid with their
// own numbers.
//
//   AttributeGrid grid({.lineGap = 11, .captionSizeWhenEmpty = 14});
//   grid.setAttriView(container);                         // made and placed by the owner
//   if (grid.update(row["attriArray"].toList(), row["perLineNum"].toList())) kit::layoutIfNeeded(cell);
//
// The per-line counts say how many items share each line from the top: 1 one item across the
// width, 2 two items in the two halves; other counts lay out nothing. A caption is as wide as
// its length × its font size (× captionSizeWhenEmpty when the item gives no size), never
// wider than its line or half; its value takes the rest of the line or half. Where a one-line
// value would be cut, its caption first gives up what that width holds beyond its own text
// (the value then starts right after the caption's text), and a pair's halves then shift while
// the other half has room to spare, never cutting it (the gap between them stays); captions are
// centred vertically on their value. The first line's values start at the container's top,
// each further line lineGap points below the value of the item before it. Counts that run past
// the items lay the rest out one per line, and items the counts leave out get one line each.
// The last line holds the container's bottom (at or below both values of a pair), so the
// grid's height follows its labels. A single item alone is a grid of its own: caption and value
// singleItemGap points apart, the value the container's full height.
//
// update() keeps the labels while the next items have the same layout (item count, per-line
// counts, fonts, colours, line counts, caption lengths) and only changes their texts; any
// other items rebuild the grid, and no items leave it empty. The labels are children of the
// container. Main thread only.
class AttributeGrid {
public:
    struct Metrics {
        double lineGap = 11;              // between lines
        double captionSizeWhenEmpty = 14; // the caption width's points per character without a size
        double singleItemGap = 2;         // caption to value in a one-item grid
        double halfGap = 2;               // each side of the centre line between two halves
    };

    explicit AttributeGrid(Metrics metrics);
    AttributeGrid(const AttributeGrid &) = delete;
    AttributeGrid &operator=(const AttributeGrid &) = delete;

    const Metrics &metrics() const { return metrics_; }
    kit::View *attriView() const { return attriView_; }
    // A new container drops the labels made in the old one.
    void setAttriView(kit::View *view);
    const QList<kit::Label *> &keyLabels() const { return keyLabels_; }
    const QList<kit::Label *> &valueLabels() const { return valueLabels_; }
    const QVariantList &items() const { return items_; }
    const QVariantList &perLineCounts() const { return perLineCounts_; }

    // Shows the items with the per-line counts; true when the labels were (re)built and laid
    // out, so that the owner runs a layout pass.
    bool update(const QVariantList &items, const QVariantList &perLineCounts);

    // The layout steps (labels and items must be in place).
    void createLayout();
    void layoutOne(int index);
    void layoutTwo(int index);

private:
    void clearLabels();
    void buildLabels();
    double captionWidth(int index) const;
    double captionPriority(int index) const;
    // The value label the line of `index` hangs from (null for the first line).
    kit::Label *valueAbove(int index) const;
    void holdBottom(const QList<kit::Label *> &values);

    const Metrics metrics_;
    QPointer<kit::View> attriView_;
    QList<kit::Label *> keyLabels_;
    QList<kit::Label *> valueLabels_;
    QVariantList items_;
    QVariantList perLineCounts_;
    QList<AttributeItem> built_;  // the items the labels were built for
    QList<qint64> builtCounts_;   // and their per-line counts
};
