#pragma once

#include "kit/ui/views/View.h"

#include <QColor>
#include <QString>

namespace kit {
class Button;
class ImageView;
class Label;
} // namespace kit

// What the success and failure views of the grab outcome page share: a phone-screen-wide view
// (375) of 350 points with a 60-point indicator image at the top, a one-line headline 27 points
// below it and a grey hint of a few lines 40 points below that, each centred horizontally;
// buttons go 30 points below the hint (buttonTop()). Parts are placed by frame, once; in a wider
// window the page centres the view as a whole.
//
//   class ZQRobFailureView : public RobOutcomeView {
//       ZQRobFailureView() : RobOutcomeView("robOrder_failure", "哎呀，抢单失败了!", hint, 4) { … }
//   };
//
// Main thread only.
class RobOutcomeView : public kit::View {
    Q_OBJECT
public:
    static constexpr double kHeight = 350;
    static constexpr double kWidth = 375;

protected:
    RobOutcomeView(const QString &image, const QString &headline, const QString &hint, int hintLines, QWidget *parent);

    // A button with background images and a red or white title, placed at `frame`.
    kit::Button *makeButton(const QString &normalImage, const QString &pressedImage, const QString &title,
                            const QColor &titleColor, const QRectF &frame);
    // "查看订单" and "继续抢单" side by side below the hint, each as wide as the other.
    struct ButtonPair {
        kit::Button *check;
        kit::Button *goOn;
    };
    ButtonPair makeCheckAndContinueButtons();
    double width() const { return width_; }
    double buttonTop() const;

    static const QColor kRed;

    kit::ImageView *indicatorView_;
    kit::Label *upLabel_;
    kit::Label *downLabel_;

private:
    void placeCentred(kit::Label *label, double top);

    double width_;
};
