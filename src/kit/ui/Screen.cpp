/*
 * Keeps the process-wide screen size and scale in file-scope globals; the setters ignore values
 * that are not positive.
 */
#include "kit/ui/Screen.h"

namespace kit {

namespace {
QSizeF g_size(375, 667);
double g_scale = 2.0;
} // namespace

QSizeF Screen::size() { return g_size; }

void Screen::setSize(const QSizeF &size)
{
    if (size.width() > 0 && size.height() > 0) g_size = size;
}

double Screen::scale() { return g_scale; }

void Screen::setScale(double scale)
{
    if (scale > 0) g_scale = scale;
}

} // namespace kit
