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

// Draws `sample` in `font` off screen, so that the face at that size, its shaping and the
// sample's glyphs are loaded and cached before a view first draws them: the first view to use
// a size otherwise pays for all of that in its frame. Main thread (fonts are drawn there).
void prepareFont(const QFont &font, const QString &sample);

} // namespace kit
