#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace kit {

// One button of a navigation bar: a title, an image or a custom view.
//
//   page->navigationItem()->setRightItem(kit::BarItem::withImage(icon, [this] { openOrders(); }));
//   page->navigationItem()->setLeftItem(kit::BarItem::withView(badgeButton)); // the view handles taps
//
// Images are drawn in the bar's tint colour (their alpha is kept), like template images.
// A navigation item takes ownership of the items it is given. Main thread only.
class BarItem : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    static BarItem *withTitle(const QString &title, Handler onTap);
    static BarItem *withImage(const QIcon &image, Handler onTap);
    // The bar's own back arrow, drawn in the tint colour.
    static BarItem *withBackArrow(Handler onTap);
    // Takes ownership of `view` (deleted with the item).
    static BarItem *withView(QWidget *view);
    ~BarItem() override;

    QString title() const { return title_; }
    void setTitle(const QString &title);
    QIcon image() const { return image_; }
    void setImage(const QIcon &image);
    QWidget *customView() const { return view_; }
    bool isBackArrow() const { return backArrow_; }

    bool isEnabled() const { return enabled_; }
    // Also enables or disables the custom view.
    void setEnabled(bool enabled);

    void setHandler(Handler onTap) { handler_ = std::move(onTap); }
    // Runs the tap handler when the item is enabled.
    void trigger();

signals:
    void changed();

private:
    BarItem() = default;
    QString title_;
    QIcon image_;
    QPointer<QWidget> view_;
    bool enabled_ = true;
    bool backArrow_ = false;
    Handler handler_;
};

} // namespace kit
