/*
 * Builds the notice shown in place of photos while the library may not be read. It has a title, a
 * message picked by the authorization status and, for any status but Restricted, a red button that
 * runs the action given to setAllowAction. layoutSubviews stacks them in a centred column.
 */
#include "photos/picker/ZQBidPhotoAccessView.h"

#include "kit/ui/Style.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"

#include <algorithm>
#include <cmath>

namespace {
namespace photoaccess {
// The title serves every status; the message is chosen by whether the library is restricted.
const QString deniedTitle = QStringLiteral("无法访问照片");
const QString deniedText = QStringLiteral("您没有允许Belvix读取图片文件夹中的照片，所以这里没有照片可选。");
const QString restrictedText = QStringLiteral("照片访问受到系统限制，无法选择证据图片。");
const QString allowTitle = QStringLiteral("允许访问照片");
const QColor red = kit::rgb(225, 47, 55);
const QColor textGrey = kit::rgb(128, 128, 128);
constexpr double buttonWidth = 160;
constexpr double buttonHeight = 40;
constexpr double gap = 12;
constexpr double sideMargin = 30;
} // namespace photoaccess
} // namespace

ZQBidPhotoAccessView::ZQBidPhotoAccessView(kit::PhotoAuthorization status, QWidget *parent) : kit::View(parent)
{
    using namespace photoaccess;
    setObjectName(QStringLiteral("photoAccessView"));
    setBackgroundColor(Qt::white);
    title_ = new kit::Label(deniedTitle, this);
    title_->setFontSize(17);
    title_->setTextColor(Qt::black);
    title_->setTextAlignment(kit::TextAlignment::Center);
    message_ = new kit::Label(status == kit::PhotoAuthorization::Restricted ? restrictedText : deniedText, this);
    message_->setFontSize(14);
    message_->setTextColor(textGrey);
    message_->setTextAlignment(kit::TextAlignment::Center);
    message_->setNumberOfLines(0);
    // Only a restricted library goes without the button, so allowButton_ stays null there and the
    // layout leaves its space out.
    if (status != kit::PhotoAuthorization::Restricted) {
        allowButton_ = new kit::Button(this);
        allowButton_->setObjectName(QStringLiteral("allowPhotoAccessButton"));
        allowButton_->setTitle(allowTitle);
        allowButton_->setTitleColor(Qt::white);
        allowButton_->setTitleFontSize(15);
        allowButton_->setBackgroundColor(red);
        allowButton_->setCornerRadius(8);
        allowButton_->setFocusPolicy(Qt::StrongFocus);
        // With no action set, a tap does nothing.
        connect(allowButton_, &kit::Button::touchUpInside, this, [this] {
            if (allow_) allow_();
        });
    }
}

ZQBidPhotoAccessView::~ZQBidPhotoAccessView() = default;

void ZQBidPhotoAccessView::layoutSubviews()
{
    using namespace photoaccess;
    const QRectF b = bounds();
    // The text column is the view width less both side margins, capped at kMaxTextWidth and never
    // negative: a 320-point view gives 260, an 800-point one 300.
    const double width = std::max(0.0, std::min(kMaxTextWidth, b.width() - 2 * sideMargin));
    const double titleHeight = std::ceil(title_->sizeThatFits(QSizeF(width, 0)).height());
    const double messageHeight = std::ceil(message_->sizeThatFits(QSizeF(width, 0)).height());
    // The block is the title, a gap and the message, plus two gaps and the button height when
    // there is a button.
    const double total = titleHeight + gap + messageHeight + (allowButton_ ? 2 * gap + buttonHeight : 0);
    // A little above the middle, where the eye looks first.
    double y = std::max(0.0, std::floor((b.height() - total) / 2 - b.height() / 10));
    const double x = std::floor((b.width() - width) / 2);
    // With a 600-point height and a 200-point block, y is floor(200 - 60) = 140; a block taller
    // than the view starts at 0.
    title_->setFrame(QRectF(x, y, width, titleHeight));
    y += titleHeight + gap;
    message_->setFrame(QRectF(x, y, width, messageHeight));
    y += messageHeight + 2 * gap;
    // The button keeps its fixed 160-point width and is centred on its own, not on the text
    // column.
    if (allowButton_)
        allowButton_->setFrame(QRectF(std::floor((b.width() - buttonWidth) / 2), y, buttonWidth, buttonHeight));
}
