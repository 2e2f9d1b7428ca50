#pragma once

#include "kit/ui/views/Control.h"

#include <QFont>
#include <QStringList>

// A segmented switch: one of several titled segments is selected; a sliding indicator marks it.
//
//   auto *mode = new kit::SegmentedSwitch({"Day", "Week", "Month"});
//   mode->setSelectedIndex(savedMode);                // no valueChanged from code
//   connect(mode, &kit::Control::valueChanged, page, &Page::modeChanged);   // from a tap
//
// The view's background colour, border and corner radius draw the track; the indicator is a
// rounded rectangle inside it. A tap on another segment selects it and sends valueChanged; so
// do the left and right arrow keys while the switch has the focus (up and down are left to the
// page, which scrolls with them). Main thread only.
namespace kit {

class SegmentedSwitch : public Control {
    Q_OBJECT
public:
    explicit SegmentedSwitch(const QStringList &items = {}, QWidget *parent = nullptr);

    QStringList items() const { return items_; }
    void setItems(const QStringList &items);
    int numberOfSegments() const { return int(items_.size()); }
    // -1: none.
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);

    void setTitleFont(const QFont &font);
    void setTitleColor(const QColor &color);
    void setSelectedTitleFont(const QFont &font);
    void setSelectedTitleColor(const QColor &color);
    // Off: the selected title keeps the plain title font and colour.
    void setStylesSelectedTitle(bool styles);
    void setIndicatorBackgroundColor(const QColor &color);
    void setIndicatorBorder(double width, const QColor &color);

    // The segment under a point of the view, or -1.
    int segmentAt(const QPointF &point) const;
    QRectF segmentRect(int index) const;
    QRectF indicatorRect() const;

    QSizeF intrinsicContentSize() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose(int index);

    QStringList items_;
    int selected_ = -1;
    QFont titleFont_;
    QFont selectedFont_;
    QColor titleColor_ = Qt::black;
    QColor selectedColor_ = Qt::black;
    bool stylesSelected_ = true;
    QColor indicatorColor_ = Qt::white;
    double indicatorBorderWidth_ = 0;
    QColor indicatorBorderColor_ = Qt::transparent;
};

} // namespace kit
