/*
 * Holds a page's bar content and emits changed() on every real change so the controller can
 * rebuild the bar; a setter given the value it already holds emits nothing. The item owns its
 * title view and bar items, and drops old ones only after changed() has been emitted, so the bar
 * can let go of them first.
 */
#include "kit/ui/pages/NavigationItem.h"

#include "kit/ui/pages/BarItem.h"

#include <QWidget>

namespace kit {

namespace {

void dropWidget(QWidget *w)
{
    if (!w) return;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

} // namespace

NavigationItem::NavigationItem(QObject *parent) : QObject(parent) {}

NavigationItem::~NavigationItem() { dropWidget(titleView_); }

void NavigationItem::setTitle(const QString &title)
{
    if (title_ == title) return;
    title_ = title;
    emit changed();
}

void NavigationItem::setTitleView(QWidget *view)
{
    if (titleView_ == view) return;
    QWidget *old = titleView_;
    titleView_ = view;
    emit changed(); // the bar lets go of the old view first
    dropWidget(old);
}

// The new bar item becomes a child of this item, and its changed() is relayed as this item's. The
// old item is disconnected and handed to deleteLater rather than deleted at once.
void NavigationItem::replace(QPointer<BarItem> &slot, BarItem *item)
{
    if (slot == item) return;
    BarItem *old = slot;
    slot = item;
    if (item) {
        item->setParent(this);
        connect(item, &BarItem::changed, this, &NavigationItem::changed);
    }
    emit changed();
    if (old) {
        disconnect(old, nullptr, this, nullptr);
        old->deleteLater(); // may be the item whose tap is running
    }
}

void NavigationItem::setLeftItem(BarItem *item) { replace(left_, item); }

void NavigationItem::setRightItem(BarItem *item) { replace(right_, item); }

void NavigationItem::setBackItem(BarItem *item) { replace(back_, item); }

void NavigationItem::setHidesBackButton(bool hides)
{
    if (hidesBackButton_ == hides) return;
    hidesBackButton_ = hides;
    emit changed();
}

} // namespace kit
