/*
 * Builds the toolbar's buttons from a list of entries and places them in a row. setItems replaces
 * every button and keeps buttons_ parallel to entries_, with one slot per entry and null for
 * spaces, so buttonForItem can find a button by the entry's index. refresh copies an item's icon,
 * title, enabled state and hidden state onto its button, and runs again whenever the item signals
 * a change. layoutSubviews gives each item 44 points and each fixed space its width, then shares
 * what is left equally among the flexible spaces.
 */
#include "photos/browser/PVToolbar.h"

#include "kit/ui/pages/BarItem.h"
#include "kit/ui/views/Button.h"

#include <QPainter>

namespace {

// A bar item's icon in the toolbar's white.
kit::Image toolbarIcon(const QIcon &icon)
{
    if (icon.isNull()) return {};
    // Uses the icon's first listed size, or 24 × 24 when it lists none, and renders it at twice
    // that size for a 2× image.
    const QSize size = icon.availableSizes().value(0, QSize(24, 24));
    QImage image = icon.pixmap(size * 2).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // SourceIn keeps the icon's alpha but replaces its colour, so every opaque pixel turns white
    // and transparent ones stay clear.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), Qt::white);
    painter.end();
    // The 2.0 scale makes the image's logical size the size chosen above, not the doubled pixmap.
    return kit::Image(image, 2.0);
}

} // namespace

PVToolbar::Entry PVToolbar::fixedSpace(double width)
{
    Entry e;
    e.kind = Entry::Kind::FixedSpace;
    e.width = width;
    return e;
}

// A default Entry is already a flexible space of width 0.
PVToolbar::Entry PVToolbar::flexibleSpace() { return Entry{}; }

PVToolbar::Entry PVToolbar::item(kit::BarItem *item)
{
    Entry e;
    e.kind = Entry::Kind::Item;
    e.item = item;
    return e;
}

PVToolbar::PVToolbar(QWidget *parent) : kit::View(parent)
{
    setBackgroundColor(QColor(0, 0, 0, 153)); // black translucent
}

PVToolbar::~PVToolbar() = default;

void PVToolbar::setItems(const QList<Entry> &entries)
{
    // Old buttons are deleted on the event loop rather than at once, so a button whose tap signal
    // is still being delivered is not destroyed during it.
    for (auto &b : buttons_)
        if (b) b->deleteLater();
    buttons_.clear();
    entries_ = entries;
    for (const Entry &e : entries_) {
        // Spaces, and items that no longer exist, get a null slot so that a button's index always
        // matches its entry's index.
        if (e.kind != Entry::Kind::Item || !e.item) {
            buttons_.append(nullptr);
            continue;
        }
        auto *button = new kit::Button(this);
        kit::BarItem *item = e.item;
        connect(button, &kit::Button::touchUpInside, item, &kit::BarItem::trigger);
        connect(item, &kit::BarItem::changed, this, [this, item] { refresh(item); });
        buttons_.append(button);
        // Runs refresh before show so the button appears with the item's current state.
        refresh(item);
        button->show();
    }
    layoutSubviews();
}

bool PVToolbar::hasContent() const
{
    for (const Entry &e : entries_)
        if (e.kind == Entry::Kind::Item && e.item) return true;
    return false;
}

kit::Button *PVToolbar::buttonForItem(const kit::BarItem *item) const
{
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].item == item) return buttons_.value(i);
    return nullptr;
}

void PVToolbar::setItemHidden(kit::BarItem *item, bool hidden)
{
    // Removing before appending keeps each item in the list at most once; removing null drops
    // items that have been destroyed.
    hidden_.removeAll(item);
    hidden_.removeAll(nullptr);
    if (hidden) hidden_.append(item);
    refresh(item);
}

void PVToolbar::refresh(kit::BarItem *item)
{
    kit::Button *button = buttonForItem(item);
    if (!button) return;
    button->setImage(toolbarIcon(item->image()));
    if (!item->title().isEmpty()) {
        button->setTitle(item->title());
        button->setTitleColor(Qt::white);
    }
    button->setEnabled(item->isEnabled());
    button->setVisible(!hidden_.contains(item));
}

void PVToolbar::layoutSubviews()
{
    const QRectF b = bounds();
    double fixed = 0;
    int flexible = 0;
    for (const Entry &e : entries_) {
        if (e.kind == Entry::Kind::FixedSpace)
            fixed += e.width;
        else if (e.kind == Entry::Kind::FlexibleSpace)
            ++flexible;
        else
            fixed += kItemWidth;
    }
    // Example: in a 320-wide bar with item, flexible, item and a 10-point fixed space, fixed = 44
    // + 44 + 10 = 98 and the one flexible space gets 222. When the fixed widths exceed the bar,
    // flexible spaces get 0.
    const double flexWidth = flexible > 0 ? std::max(0.0, b.width() - fixed) / flexible : 0;
    double x = 0;
    for (int i = 0; i < entries_.size(); ++i) {
        const Entry &e = entries_[i];
        if (e.kind == Entry::Kind::FixedSpace) {
            x += e.width;
        } else if (e.kind == Entry::Kind::FlexibleSpace) {
            x += flexWidth;
        } else {
            // An Item entry whose button is null still takes 44 points, so the other entries do
            // not shift.
            if (kit::Button *button = buttons_.value(i)) button->setFrame(QRectF(x, 0, kItemWidth, b.height()));
            x += kItemWidth;
        }
    }
}
