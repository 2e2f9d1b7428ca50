#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <QAbstractButton>
class QLabel;

namespace kit {

class BarItem;
class NavigationItem;

// The bar at the top of a navigation controller: a 20-px band under the status bar, then a
// 44-px row with the left item (or the back button), the title (or title view) and the right
// item of the top page. Colours and title attributes belong to the bar and so are shared by
// every page of the controller.
//
//   auto *bar = navigationController()->navigationBar();
//   bar->setBackgroundColor(QColor(215, 24, 42));
//   bar->setTintColor(Qt::white);
//   bar->setTitleColor(Qt::white);
//
// Main thread only.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStatusInset = 20;
    static constexpr int kRowHeight = 44;
    static constexpr int kHeight = kStatusInset + kRowHeight;

    explicit NavigationBar(QWidget *parent = nullptr);
    ~NavigationBar() override;

    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor &color);
    // Colour of bar items' titles and images (custom views keep their own look).
    QColor tintColor() const { return tint_; }
    void setTintColor(const QColor &color);
    QColor titleColor() const { return titleColor_; }
    void setTitleColor(const QColor &color);
    QFont titleFont() const { return titleFont_; }
    void setTitleFont(const QFont &font);
    // Kept for pages that set it; the bar is always drawn opaque.
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }

    // What the bar shows now (read by tests and by the app's screen helpers).
    QString displayedTitle() const;
    QWidget *displayedTitleView() const { return titleView_; }
    QWidget *leftView() const { return left_; }
    QWidget *rightView() const { return right_; }
    QAbstractButton *backButton() const { return back_; }

    // Used by the navigation controller: show `item` of the top page (null for none), with
    // `fallbackTitle` when the item has no title, and a back button when `showsBack`
    // (`backItem` of the page below decides its title or image).
    void setContent(NavigationItem *item, const QString &fallbackTitle, bool showsBack, BarItem *backItem);

    QSize sizeHint() const override { return QSize(375, kHeight); }

signals:
    void backTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeItemView(BarItem *item);
    void clearContent(const QList<QWidget *> &keep);
    void restyle();
    void layoutContent();

    QColor background_{248, 248, 248};
    QColor tint_{0, 122, 255};
    QColor titleColor_{Qt::black};
    QFont titleFont_;
    bool translucent_ = true;

    QLabel *title_ = nullptr;
    QString fullTitle_;
    QPointer<QWidget> titleView_;
    QPointer<QWidget> left_;
    QPointer<QWidget> right_;
    QPointer<QAbstractButton> back_;
};

} // namespace kit
