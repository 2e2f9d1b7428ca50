#include "kit/ui/windows/StatusBar.h"

namespace kit {

StatusBar &StatusBar::shared()
{
    static StatusBar *bar = new StatusBar; // lives for the process, like the strip it describes
    return *bar;
}

void StatusBar::setStyle(StatusBarStyle style)
{
    if (style_ == style) return;
    style_ = style;
    emit changed();
}

void StatusBar::setHidden(bool hidden)
{
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    emit changed();
}

void StatusBar::setBackingColor(const QColor &color)
{
    if (backing_ == color) return;
    backing_ = color;
    emit changed();
}

} // namespace kit
