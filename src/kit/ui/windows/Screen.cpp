/*
 * Answers screen-wide questions by asking Window's static registry and the shared StatusBar: which
 * window and page are current, how big the main window is and may grow, and a back item for a
 * page. It keeps no state of its own.
 */
#include "kit/ui/windows/Screen.h"

#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/windows/Window.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace kit {

Window *Screen::visibleWindow() { return Window::visibleWindow(); }

Window *Screen::keyWindow() { return Window::keyWindow(); }

Page *Screen::currentPage()
{
    Window *window = Window::keyWindow();
    Page *page = window ? window->visiblePage() : nullptr;
    // A key window with no page (an empty overlay) falls back to the main window's page.
    if (!page && window != Window::mainWindow() && Window::mainWindow()) page = Window::mainWindow()->visiblePage();
    return page;
}

BarItem *Screen::backItem(Page *page, const QIcon &image)
{
    // Weak, so a bar item that outlives its page does nothing when tapped.
    QPointer<Page> target(page);
    auto pop = [target] {
        if (!target) return;
        if (NavigationController *nav = target->navigationController()) nav->popPage(true);
    };
    return image.isNull() ? BarItem::withBackArrow(pop) : BarItem::withImage(image, pop);
}

QSize Screen::size()
{
    Window *main = Window::mainWindow();
    return main ? main->size() : Window::defaultSize();
}

QSize Screen::availableSize()
{
    Window *main = Window::mainWindow();
    QScreen *screen = main ? main->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableSize() : QSize();
    // Each side is kept at least as large: a free area of 1280×700 with a main window of 375×800
    // gives 1280×800.
    return room.expandedTo(size());
}

void Screen::setStatusBarStyle(StatusBarStyle style) { StatusBar::shared().setStyle(style); }

void Screen::setStatusBarHidden(bool hidden) { StatusBar::shared().setHidden(hidden); }

} // namespace kit
