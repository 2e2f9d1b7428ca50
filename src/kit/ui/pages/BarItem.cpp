/*
 * Builds navigation-bar items through static factories that each set one of title, image, back
 * arrow or custom view, and runs handler_ on trigger(). The setters emit changed() so a bar can
 * redraw, and the destructor disposes of the custom view.
 */
#include "kit/ui/pages/BarItem.h"

#include <QWidget>

namespace kit {

BarItem *BarItem::withTitle(const QString &title, Handler onTap)
{
    auto *item = new BarItem;
    item->title_ = title;
    item->handler_ = std::move(onTap);
    return item;
}

BarItem *BarItem::withImage(const QIcon &image, Handler onTap)
{
    auto *item = new BarItem;
    item->image_ = image;
    item->handler_ = std::move(onTap);
    return item;
}

BarItem *BarItem::withBackArrow(Handler onTap)
{
    auto *item = new BarItem;
    item->backArrow_ = true;
    item->handler_ = std::move(onTap);
    return item;
}

BarItem *BarItem::withView(QWidget *view)
{
    auto *item = new BarItem;
    // A view item gets no handler, so trigger() does nothing unless setHandler() supplies one.
    item->view_ = view;
    return item;
}

BarItem::~BarItem()
{
    // Hiding and unparenting first takes the view out of its bar at once, while deletion waits for
    // the event loop.
    if (view_) {
        view_->hide();
        view_->setParent(nullptr);
        view_->deleteLater();
    }
}

void BarItem::setTitle(const QString &title)
{
    if (title_ == title) return;
    title_ = title;
    emit changed();
}

void BarItem::setImage(const QIcon &image)
{
    // Unlike setTitle(), this emits changed() even when the icon is the same.
    image_ = image;
    emit changed();
}

void BarItem::setEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (view_) view_->setEnabled(enabled);
    emit changed();
}

void BarItem::trigger()
{
    if (!enabled_ || !handler_) return;
    auto handler = handler_; // the handler may replace or delete this item
    handler();
}

} // namespace kit
