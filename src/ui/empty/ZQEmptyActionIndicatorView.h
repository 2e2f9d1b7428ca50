#pragma once

#include "ui/empty/ZQEmptyIndicatorView.h"

#include "kit/ui/views/Image.h"

#include <functional>

namespace kit {
class Button;
class Label;
} // namespace kit

// The empty-list view with an icon, one or two lines of text under it and an optional button:
//
//   auto *empty = new ZQEmptyActionIndicatorView;
//   empty->setIcon(OVCommonTools::imageNamed("grabresult_icon"));
//   empty->setShowButton(true);
//   empty->setButtonText("查看可抢订单");
//   empty->addTarget(this, [this] { back(); });
//   empty->setText("您还没有服务中的订单呢!\n赶快去看看可抢订单吧!");
//   setEmptyIndicatorView(empty);
//
// It is always as wide as the window (as it is when the view is made, then as setWidth() says;
// the page base keeps it so) and 325 points high, whatever frame it is given (the origin is
// kept), so the page base centres it as a whole. The icon stands centred at the top; the text
// is placed under the icon, so set the icon first.
// Main thread only.
class ZQEmptyActionIndicatorView : public ZQEmptyIndicatorView {
    Q_OBJECT
public:
    explicit ZQEmptyActionIndicatorView(QWidget *parent = nullptr);

    kit::Image icon() const { return icon_; }
    void setIcon(const kit::Image &icon);
    QString text() const { return text_; }
    void setText(const QString &text);
    bool showButton() const { return showButton_; }
    void setShowButton(bool show);
    QString buttonText() const { return buttonText_; }
    void setButtonText(const QString &text);
    // The button's touch-up-inside runs `action` while `target` lives.
    void addTarget(QObject *target, std::function<void()> action);
    // Makes the view this wide (keeping its origin) and centres its content again.
    void setWidth(double width);

    kit::ImageView *upIconView() const { return upIconView_; }
    kit::Label *label() const { return label_; }
    kit::Button *button() const { return button_; }

    static constexpr double kHeight = 325;

private:
    void placeIcon();
    void placeText();

    double width_ = 0;
    kit::ImageView *upIconView_;
    kit::Label *label_;
    kit::Button *button_;
    kit::Image icon_;
    QString text_;
    bool showButton_ = true;
    QString buttonText_;
};
