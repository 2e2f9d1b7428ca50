#pragma once

#include <algorithm>

// The arithmetic of the side menu: where the main view rests while the menu is open, and what a
// drag makes of the main view's scale and translation and of the left view's scale and opacity.
// A pure value; the slide container applies what it answers.
//
//   SlideGeometry g(375, window->width());
//   g.leftViewOffset();          // 290.625: where the user center's content ends
//   auto step = g.drag(120, 0, g.originX(1, 0));
//   if (step.apply) setTransforms(step.mainScale, step.translation, step.leftScale, step.leftAlpha);
//   bool open = g.endsOpen(mainViewOriginX);
//
// The menu has the width of a phone screen (`width`) in a window of any width at least that
// large (`windowWidth`, the main view's): its offsets, the open position of the main view's
// left edge and the half-way mark of a drag are those of that phone-wide screen, however wide
// the window. The main view is as wide as the window, scaled about its centre and then moved
// right by a translation, so its left edge lies at originX(scale, translation). Any thread.
class SlideGeometry {
public:
    static constexpr double kLeftViewStartAlpha = 0.2; // the left view while closed
    static constexpr double kLeftViewEndAlpha = 1.0;   // while open
    static constexpr double kLeftViewScale = 0.9;      // the main view while open; the left view after a close

    explicit SlideGeometry(double width) : SlideGeometry(width, width) {}
    SlideGeometry(double width, double windowWidth) : width_(width), windowWidth_(std::max(width, windowWidth)) {}

    // The menu's width (the phone-wide screen the offsets are of) and the main view's.
    double width() const { return width_; }
    double windowWidth() const { return windowWidth_; }
    // W − W × scale (0.1 W).
    double viewShrinkOffset() const { return width_ - width_ * kLeftViewScale; }
    // W − 0.25 × W × scale (0.775 W).
    double leftViewOffset() const { return width_ - 0.25 * width_ * kLeftViewScale; }
    // The main view's translation while open: leftViewOffset − 0.25 × viewShrinkOffset (0.75 W)
    // in a window as wide as the menu; in a wider one, the translation that puts the scaled main
    // view's left edge at the same place (0.8 W).
    double openTranslation() const
    {
        return leftViewOffset() - 0.25 * viewShrinkOffset() - (windowWidth_ - width_) / 2 * (1 - kLeftViewScale);
    }
    // The main view's left edge for a scale and a translation.
    double originX(double scale, double translation) const { return windowWidth_ / 2 * (1 - scale) + translation; }

    struct Step {
        bool apply = false;      // false: the drag changes nothing (the main view lies left of 0)
        double mainScale = 1;    // S
        double translation = 0;  // the main view's translation, never below 0
        double leftScale = 1;    // L
        double leftAlpha = kLeftViewStartAlpha;
    };
    // One move of a drag: `t` is the finger's horizontal travel since the drag began, `start` the
    // main view's translation when it began, `x` the main view's left edge before this move.
    Step drag(double t, double start, double x) const;
    // Where a drag that ends with the main view's left edge at `x` goes: open beyond half the
    // width, closed at half or less.
    bool endsOpen(double x) const { return x > 0.5 * width_; }

private:
    double width_;
    double windowWidth_;
};
