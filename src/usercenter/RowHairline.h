#pragma once

namespace kit {
class TableViewCell;
class View;
} // namespace kit

// The hairline of the user center's fixed rows (settings, wallet): 0.5 point of RGB 233/233/233
// along the top or the bottom of a row, from the content's left edge on under the disclosure
// arrow to the row's right edge. It belongs to the cell, not to its content view, which ends
// where the arrow begins and would cut it there.
//
//   addRowHairline(cell, RowHairline::Top);
//   addRowHairline(cell, RowHairline::Bottom);
//
// Main thread only.
enum class RowHairline { Top, Bottom };

kit::View *addRowHairline(kit::TableViewCell *cell, RowHairline edge);
