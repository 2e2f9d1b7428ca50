#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "kit/ui/pages/BarItem.h"

class QWidget;

namespace kit {


// What a page shows in its navigation controller's bar while it is the top page: a title (or
// a title view), a left and a right item, and the item that the next page shows as its back
// button. Owned by its page (Page::navigationItem()). Main thread only.
//
//   auto *item = navigationItem();
//   item->setTitle(QStringLiteral("Settings"));
//   item->setLeftItem(kit::Screen::backItem(this, backIcon));
class NavigationItem : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(QObject *parent = nullptr);
    ~NavigationItem() override;

    // Empty: the bar shows the page's title.
    QString title() const { return title_; }
    void setTitle(const QString &title);

    // Shown in place of the title; the item takes ownership (the previous view is deleted).
    QWidget *titleView() const { return titleView_; }
    void setTitleView(QWidget *view);

    // The item takes ownership of bar items; a replaced item is deleted later.
    BarItem *leftItem() const { return left_; }
    void setLeftItem(BarItem *item);
    BarItem *rightItem() const { return right_; }
    void setRightItem(BarItem *item);
    // Shown as the back button of the page pushed above this one (when that page has no left
    // item); null gives the standard back arrow.
    BarItem *backItem() const { return back_; }
    void setBackItem(BarItem *item);

    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);

signals:
    void changed();

private:
    void replace(QPointer<BarItem> &slot, BarItem *item);

    QString title_;
    QPointer<QWidget> titleView_;
    QPointer<BarItem> left_;
    QPointer<BarItem> right_;
    QPointer<BarItem> back_;
    bool hidesBackButton_ = false;
};

} // namespace kit
