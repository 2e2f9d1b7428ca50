/*
 * Wraps an AttributeGrid built with the row's fixed spacing and forwards item updates to it.
 */
#include "ui/cells/ZQBaseCommonOrderCell.h"

#include "kit/ui/constraints/Layout.h"

ZQBaseCommonOrderCell::ZQBaseCommonOrderCell(QWidget *parent)
    : ZQBaseCell(parent), grid_({.lineGap = kLineGap,
                                 .captionSizeWhenEmpty = AttributeItem::kDefaultFontSize,
                                 .singleItemGap = kSingleItemGap,
                                 .halfGap = kHalfGap})
{
}

ZQBaseCommonOrderCell::~ZQBaseCommonOrderCell() = default;

void ZQBaseCommonOrderCell::updateAttributes(const QVariantList &items, const QVariantList &perLineCounts)
{
    // Lays the whole cell out at once only when the grid rebuilt its labels; text-only changes
    // skip the pass.
    if (grid_.update(items, perLineCounts)) kit::layoutIfNeeded(this);
}
