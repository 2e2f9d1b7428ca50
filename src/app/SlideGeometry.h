#pragma once

// The arithmetic of the side menu: where the main view rests while the menu is open, and what a
// drag makes of the main view's scale and translation and of the left view's scale and opacity.
// A pure value; the slide container applies what it answers.
//
//   SlideGeometry g(375);
//   g.leftViewOffset();          // 290.625: where the user center's content ends
//   auto step = g.drag(120, 0, g.originX(1, 0));
//   if (step.apply) setTransforms(step.mainScale, step.translation, step.leftScale, step.leftAlpha);
//   bool open = g.endsOpen(mainViewOriginX);
//
// The main view is scaled about its centre and then moved right by a translation, so its left
// edge lies at originX(scale, translation). Any thread.
class SlideGeometry {
public:
    static constexpr double kLeftViewStartAlpha = 0.2; // the left view while closed
    static constexpr double kLeftViewEndAlpha = 1.0;   // while open
    static constexpr double kLeftViewScale = 0.9;      // the main view while open; the left view after a close

    explicit SlideGeometry(double width) : width_(width) {}

    double width() const { return width_; }
    // W − W × scale (0.1 W).
    double viewShrinkOffset() const { return width_ - width_ * kLeftViewScale; }
    // W − 0.25 × W × scale (0.775 W).
    double leftViewOffset() const { return width_ - 0.25 * width_ * kLeftViewScale; }
    // The main view's translation while open: leftViewOffset − 0.25 × viewShrinkOffset (0.75 W).
    double openTranslation() const { return leftViewOffset() - 0.25 * viewShrinkOffset(); }
    // The main view's left edge for a scale and a translation.
    double originX(double scale, double translation) const { return width_ / 2 * (1 - scale) + translation; }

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
};
