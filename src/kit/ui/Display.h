#pragma once

// The pixel density the app draws for: device pixels per point (2 unless set). Images by name
// are drawn at this scale so that they stay sharp; the size of the screen in points is
// kit::Screen::size() (windows/Screen.h).
//
//   const double hairline = 1.0 / kit::Display::scale();
//
// Main thread only. The app and tests may change it at start-up.
namespace kit {

class Display {
public:
    static double scale();
    static void setScale(double scale);
};

} // namespace kit
