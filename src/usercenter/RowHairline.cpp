/*
 * Adds a 0.5-point grey line along the top or bottom edge of a table cell and returns it. The line
 * is pinned to the cell itself rather than its content view, and spans the cell's full width.
 */
#include "usercenter/RowHairline.h"

#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/table/TableViewCell.h"

namespace {
const QColor kLineGrey = kit::rgb(233, 233, 233);
constexpr double kLineHeight = 0.5;
} // namespace

kit::View *addRowHairline(kit::TableViewCell *cell, RowHairline edge)
{
    auto *line = new kit::View;
    line->setObjectName(edge == RowHairline::Top ? QStringLiteral("topHairline") : QStringLiteral("bottomHairline"));
    line->setBackgroundColor(kLineGrey);
    // Keeps the line out of touch handling, so taps that land on it go to the row underneath.
    line->setUserInteractionEnabled(false);
    cell->addSubview(line);
    kit::makeConstraints(line, [&](kit::ConstraintMaker &make) {
        if (edge == RowHairline::Top)
            make.top().equalTo(cell);
        else
            make.bottom().equalTo(cell);
        make.left().right().equalTo(cell); // the content starts at the row's left edge too
        make.height().equalTo(kLineHeight);
    });
    return line;
}
