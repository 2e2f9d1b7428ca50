#include "app/SlideGeometry.h"

#include <algorithm>

SlideGeometry::Step SlideGeometry::drag(double t, double start, double x) const
{
    Step step;
    if (x < 0) return step;
    step.apply = true;
    double d = t + start;
    if (x >= leftViewOffset() - 0.001 && t >= 0) {
        // At or past the open position, dragging right: the main view stays where it rests open.
        step.mainScale = kLeftViewScale;
        step.leftScale = 1;
        d = openTranslation();
        step.leftAlpha = kLeftViewEndAlpha;
    } else {
        const double p = x / leftViewOffset();
        step.mainScale = 1 - p * (1 - kLeftViewScale);
        step.leftScale = (1 - step.mainScale) + kLeftViewScale;
        step.leftAlpha = kLeftViewStartAlpha + p * (kLeftViewEndAlpha - kLeftViewStartAlpha);
    }
    step.translation = std::max(d, 0.0);
    return step;
}
