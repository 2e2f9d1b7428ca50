#pragma once

class QWidget;

namespace kit {

class View;

// The column a page's text and form keep to in a wide window: lines that run the whole width of
// a large window are hard to read and its fields far apart, so content that reads as lines
// keeps to a column as wide as the page up to a readable width, centred.
//
//   kit::View *column = kit::makeReadableColumn(page);
//   kit::makeConstraints(field, [&](kit::ConstraintMaker &make) {
//       make.left().equalTo(column).offset(25);
//       make.right().equalTo(column).offset(-25);
//   });
//
// The column is a view in `parent` (as high as it, as wide as it up to `maxWidth`, centred)
// that draws nothing and takes no input; content stays where it is in the view tree and is only
// constrained to the column's edges. Main thread only.
constexpr double kReadableWidth = 480;
View *makeReadableColumn(QWidget *parent, double maxWidth = kReadableWidth);

} // namespace kit
