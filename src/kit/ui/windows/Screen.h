#pragma once

#include "kit/ui/windows/StatusBar.h"

#include <QIcon>
#include <QSize>

namespace kit {

class BarItem;
class Page;
class Window;

// What the app's tools ask of the screen as a whole.
//
//   kit::Page *page = kit::Screen::currentPage();
//   navigationItem()->setLeftItem(kit::Screen::backItem(this, backImage));
//   kit::Screen::setStatusBarStyle(kit::StatusBarStyle::LightContent);
//
// Main thread only.
class Screen {
public:
    // The shown window of the highest level that is more than 400 px high (Window::visibleWindow).
    static Window *visibleWindow();
    static Window *keyWindow();
    // The page on screen in the key window (through presented pages and each container's
    // visible child), or null.
    static Page *currentPage();
    // A left bar item that pops `page` off its navigation controller, animated. With a null
    // image it is the bar's own back arrow.
    static BarItem *backItem(Page *page, const QIcon &image = QIcon());
    // Size of the main window (the default size when there is none).
    static QSize size();
    // The most the main window can grow to: the free area of the screen it is on (of the
    // primary screen when there is no window), never less than size().
    static QSize availableSize();

    static void setStatusBarStyle(StatusBarStyle style);
    static void setStatusBarHidden(bool hidden);
};

} // namespace kit
