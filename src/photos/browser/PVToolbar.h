#pragma once

#include "kit/ui/pages/BarItem.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/View.h"

#include <QList>
#include <QPointer>

// The photo browser's bottom toolbar: bar items in white on a dark translucent bar, laid out
// from left to right with fixed and flexible spaces between them.
//
//   toolbar->setItems({PVToolbar::item(grid), PVToolbar::flexibleSpace(), PVToolbar::item(share)});
//   toolbar->setItemHidden(share, true);   // "tinted clear": there but invisible
//
// A tap on an item's button runs the item (kit::BarItem::trigger()); a disabled item's button
// takes no taps. Main thread.
class PVToolbar : public kit::View {
    Q_OBJECT
public:
    static constexpr double kItemWidth = 44;

    struct Entry {
        enum class Kind { FixedSpace, FlexibleSpace, Item };
        Kind kind = Kind::FlexibleSpace;
        double width = 0;
        QPointer<kit::BarItem> item;
    };
    static Entry fixedSpace(double width);
    static Entry flexibleSpace();
    static Entry item(kit::BarItem *item);

    explicit PVToolbar(QWidget *parent = nullptr);
    ~PVToolbar() override;

    const QList<Entry> &items() const { return entries_; }
    void setItems(const QList<Entry> &entries);
    // Whether any entry is an item (not only spaces).
    bool hasContent() const;
    kit::Button *buttonForItem(const kit::BarItem *item) const;
    void setItemHidden(kit::BarItem *item, bool hidden);

protected:
    void layoutSubviews() override;

private:
    void refresh(kit::BarItem *item);

    QList<Entry> entries_;
    QList<QPointer<kit::Button>> buttons_; // one per entry, null for spaces
    QList<QPointer<kit::BarItem>> hidden_;
};
