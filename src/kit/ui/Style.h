#pragma once

#include <QColor>
#include <QFont>

// Colours and fonts in the terms page code uses: RGB components 0-255 with an alpha 0-1, and
// "the system font of N points".
namespace kit {

QColor rgb(int r, int g, int b, double alpha = 1.0);
// 0xRRGGBB.
QColor hexColor(quint32 rgb, double alpha = 1.0);

// The app's sans-serif font (Chinese and Latin) at a size in points, clamped to 1-512.
QFont systemFont(double size, QFont::Weight weight = QFont::Normal);
QFont boldSystemFont(double size);
// The point size a font was made with (its pixel size).
double fontSize(const QFont &font);

} // namespace kit
