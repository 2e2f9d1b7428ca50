/*
 * Builds a fixed-size outcome panel from top to bottom in absolute frames: an indicator picture
 * centred near the top, a one-line headline, and a hint of hintLines lines. placeCentred puts each
 * label below the frame above it. The constructor's order matters, because each label's top is
 * read from the frame set just before it, and buttonTop() reads the hint's final frame. Buttons
 * are made afterwards through makeButton or makeCheckAndContinueButtons.
 */
#include "grab/outcome/RobOutcomeView.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/Style.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"

namespace {
namespace outcomeStyle {
constexpr double indicatorSize = 60;
constexpr double indicatorCenterY = 30;
constexpr double headlineFontSize = 16;
constexpr double headlineGap = 27; // below the indicator
constexpr double hintFontSize = 14;
const QColor hintColor = kit::rgb(128, 128, 128);
constexpr double hintLineSpacing = 11;
constexpr double hintGap = 40;   // below the headline
constexpr double buttonGap = 30; // below the hint
constexpr double buttonFontSize = 16;
constexpr double pairLeft = 20;
constexpr double pairHeight = 44;
constexpr double pairMargins = 60; // both buttons of a pair share the width less this
constexpr double pairSecondLeft = 40; // the second one's left, after the first one's width
} // namespace outcomeStyle
} // namespace

const QColor RobOutcomeView::kRed = kit::rgb(215, 24, 42);

RobOutcomeView::RobOutcomeView(const QString &image, const QString &headline, const QString &hint, int hintLines,
                               QWidget *parent)
    : kit::View(parent), indicatorView_(new kit::ImageView(this)), upLabel_(new kit::Label(this)),
      downLabel_(new kit::Label(this)), width_(kWidth)
{
    // width_ starts at kWidth, and every horizontal centre below is taken from it.
    setFrame(QRectF(0, 0, width_, kHeight));

    indicatorView_->setImage(OVCommonTools::imageNamed(image));
    indicatorView_->setFrame(QRectF(0, 0, outcomeStyle::indicatorSize, outcomeStyle::indicatorSize));
    // Centred at y 30, the 60-point indicator spans 0 to 60, so the headline's top lands at 60 +
    // 27 = 87.
    indicatorView_->setCenter(QPointF(width_ / 2, outcomeStyle::indicatorCenterY));

    upLabel_->setBackgroundColor(Qt::transparent);
    upLabel_->setFontSize(outcomeStyle::headlineFontSize);
    upLabel_->setTextColor(Qt::black);
    upLabel_->setNumberOfLines(1);
    upLabel_->setTextAlignment(kit::TextAlignment::Center);
    upLabel_->setText(headline);
    placeCentred(upLabel_, indicatorView_->frame().bottom() + outcomeStyle::headlineGap);

    downLabel_->setBackgroundColor(Qt::transparent);
    downLabel_->setFontSize(outcomeStyle::hintFontSize);
    downLabel_->setTextColor(outcomeStyle::hintColor);
    downLabel_->setNumberOfLines(hintLines);
    // The hint's lines start at one left edge, the block as a whole is centred.
    downLabel_->setTextAlignment(kit::TextAlignment::Left);
    downLabel_->setAttributedText(kit::AttributedText(hint).setLineSpacing(outcomeStyle::hintLineSpacing));
    placeCentred(downLabel_, upLabel_->frame().bottom() + outcomeStyle::hintGap);
}

void RobOutcomeView::placeCentred(kit::Label *label, double top)
{
    // Sized to its text as it breaks by itself (unbounded), centred across the view.
    const QSizeF size = label->sizeThatFits(QSizeF());
    // Were width_ 300 and the label 100 wide, the left edge would be 150 − 50 = 100.
    label->setFrame(QRectF(QPointF(width_ / 2 - size.width() / 2, top), size));
}

// The hint's bottom plus 30; it holds only once the constructor has placed the hint.
double RobOutcomeView::buttonTop() const { return downLabel_->frame().bottom() + outcomeStyle::buttonGap; }

kit::Button *RobOutcomeView::makeButton(const QString &normalImage, const QString &pressedImage, const QString &title,
                                        const QColor &titleColor, const QRectF &frame)
{
    auto *button = new kit::Button(this);
    button->setBackgroundImage(OVCommonTools::imageNamed(normalImage), kit::ControlState::Normal);
    button->setBackgroundImage(OVCommonTools::imageNamed(pressedImage), kit::ControlState::Highlighted);
    button->setTitle(title);
    button->setTitleColor(titleColor);
    button->setTitleFontSize(outcomeStyle::buttonFontSize);
    button->setFrame(frame);
    return button;
}

RobOutcomeView::ButtonPair RobOutcomeView::makeCheckAndContinueButtons()
{
    // Each button gets (width − 60) / 2. With the first at x 20 and the second at half + 40, the
    // gap between them and both outer margins are 20 points: for a width of 300, half is 120 and
    // the buttons span 20–140 and 160–280.
    const double half = (width_ - outcomeStyle::pairMargins) / 2;
    return {makeButton(QStringLiteral("robOrder_checkOrderNormal"), QStringLiteral("robOrder_checkOrderPress"),
                       QStringLiteral("查看订单"), kRed, QRectF(outcomeStyle::pairLeft, buttonTop(), half, outcomeStyle::pairHeight)),
            makeButton(QStringLiteral("continueRob_shortNormal"), QStringLiteral("continueRob_shortPress"),
                       QStringLiteral("继续抢单"), Qt::white,
                       QRectF(half + outcomeStyle::pairSecondLeft, buttonTop(), half, outcomeStyle::pairHeight))};
}
