/*
 * Holds the process-wide display scale, which starts at 2.
 */
#include "kit/ui/Display.h"

namespace kit {

namespace {
double g_scale = 2.0;
}

double Display::scale() { return g_scale; }

void Display::setScale(double scale)
{
    // A zero or negative scale is ignored, and the previous one stays.
    if (scale > 0) g_scale = scale;
}

} // namespace kit
