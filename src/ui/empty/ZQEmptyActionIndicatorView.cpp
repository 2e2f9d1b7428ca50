/*
 * Builds the empty-list view and lays it out by hand: an image centred at the top, a centred label
 * of up to two lines under it, and a button at a fixed top, inside a fixed-height view. Each
 * setter stores its value and places only its own piece again, while setWidth() places all three.
 * width_ is the single width every placement reads. The label's top is read from the icon view's
 * bottom edge when the text is placed. So text set before the icon keeps its old top until
 * setText() or setWidth() runs again.
 */
#include "ui/empty/ZQEmptyActionIndicatorView.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/Style.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/windows/Screen.h"

namespace {

namespace actionIndicatorStyle {
constexpr double labelFontSize = 15;
const QColor labelColor = kit::rgb(128, 128, 128);
constexpr int labelLines = 2;
constexpr double labelGap = 30;    // from the icon's bottom edge
constexpr double labelMargin = 15; // the text never runs closer to the screen's edges
constexpr double buttonTop = 281;
const QSizeF buttonSize(280, 44);
const QString buttonNormal = QStringLiteral("empty_button_normal");
const QString buttonPressed = QStringLiteral("empty_button_press");
} // namespace actionIndicatorStyle

double screenWidth() { return kit::Screen::size().width(); }

} // namespace

ZQEmptyActionIndicatorView::ZQEmptyActionIndicatorView(QWidget *parent)
    : ZQEmptyIndicatorView(parent), upIconView_(new kit::ImageView(this)), label_(new kit::Label(this)),
      button_(new kit::Button(this))
{
    setBackgroundColor(Qt::transparent);

    // No size until an icon is set, so that a text set first stands 30 below the top.
    upIconView_->setFrame(QRectF());
    upIconView_->hide();
    label_->setBackgroundColor(Qt::transparent);
    label_->setFontSize(actionIndicatorStyle::labelFontSize);
    label_->setTextColor(actionIndicatorStyle::labelColor);
    label_->setNumberOfLines(actionIndicatorStyle::labelLines);
    label_->setTextAlignment(kit::TextAlignment::Center);

    button_->setBackgroundImage(OVCommonTools::imageNamed(actionIndicatorStyle::buttonNormal), kit::ControlState::Normal);
    button_->setBackgroundImage(OVCommonTools::imageNamed(actionIndicatorStyle::buttonPressed), kit::ControlState::Highlighted);
    button_->setTitleColor(Qt::white, kit::ControlState::Normal);
    // Fixes the view to the screen width and places the button; the icon and label placements
    // return early because neither has been set yet.
    setWidth(screenWidth());
}

void ZQEmptyActionIndicatorView::setWidth(double width)
{
    width_ = width;
    // Qt keeps a widget within its fixed size, so any other frame keeps this size and only
    // moves the view.
    const QPointF origin = frame().topLeft();
    // Sizes are truncated to whole pixels, so a width of 375.5 fixes the widget at 375 while the
    // frame still asks for 375.5.
    setFixedSize(int(width), int(kHeight));
    setFrame(QRectF(origin, QSizeF(width, kHeight)));
    placeIcon();
    placeText();
    // Centres the button horizontally. At width 375 its x is (375 − 280) / 2 = 47.5, and its
    // bottom lands at 281 + 44 = 325, the view's bottom edge.
    button_->setFrame(QRectF((width - actionIndicatorStyle::buttonSize.width()) / 2, actionIndicatorStyle::buttonTop,
                             actionIndicatorStyle::buttonSize.width(), actionIndicatorStyle::buttonSize.height()));
}

void ZQEmptyActionIndicatorView::setIcon(const kit::Image &icon)
{
    icon_ = icon;
    upIconView_->setImage(icon);
    placeIcon();
    upIconView_->show();
}

void ZQEmptyActionIndicatorView::placeIcon()
{
    // With no icon, the icon view keeps the empty frame from the constructor, so its bottom is 0.
    if (icon_.isNull()) return;
    const QSizeF size = icon_.size();
    upIconView_->setFrame(QRectF((width_ - size.width()) / 2, 0, size.width(), size.height()));
}

void ZQEmptyActionIndicatorView::setText(const QString &text)
{
    text_ = text;
    label_->setText(text);
    placeText();
}

void ZQEmptyActionIndicatorView::placeText()
{
    if (text_.isEmpty()) return;
    // The label may use the width less a 15-point margin on each side: 290 points on a 320-wide
    // screen.
    const QSizeF size = label_->sizeThatFits(QSizeF(width_ - 2 * actionIndicatorStyle::labelMargin, 0));
    // Stands 30 below the icon: 30 with no icon, 130 under a 100-high icon.
    const double top = upIconView_->frame().bottom() + actionIndicatorStyle::labelGap;
    label_->setFrame(QRectF((width_ - size.width()) / 2, top, size.width(), size.height()));
}

void ZQEmptyActionIndicatorView::setShowButton(bool show)
{
    showButton_ = show;
    button_->setVisible(show);
}

void ZQEmptyActionIndicatorView::setButtonText(const QString &text)
{
    buttonText_ = text;
    button_->setTitle(text, kit::ControlState::Normal);
}

void ZQEmptyActionIndicatorView::addTarget(QObject *target, std::function<void()> action)
{
    // Connecting with `target` as context ends the connection when `target` is destroyed. Each
    // call adds another connection, so two calls run both actions on one tap. An empty action is
    // skipped.
    connect(button_, &kit::Control::touchUpInside, target, [action = std::move(action)] {
        if (action) action();
    });
}
