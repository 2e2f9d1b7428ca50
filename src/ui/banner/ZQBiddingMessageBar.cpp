/*
 * Shows a one-line banner for a message model: an icon, a label cut at its tail, and a button at
 * the right whose images and size come from the model's content type. setData swaps the model and
 * fades the new text in. A tap anywhere on the strip logs an event, posts the "MessageBarHide"
 * notification with the current model, then runs the target's action with that model. The button
 * only posts the notification. The strip never removes itself; removal is left to whoever listens
 * for that notification.
 */
#include "ui/banner/ZQBiddingMessageBar.h"

#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/NotificationCenter.h"
#include "kit/system/Reporters.h"
#include "kit/ui/Style.h"
#include "kit/ui/anim/Animation.h"
#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/gestures/TapGesture.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"

namespace {

// The look of the strip, in one place.
namespace messageBarStyle {
const QColor background = kit::rgb(231, 231, 231);
const QColor text = kit::rgb(247, 98, 73);
constexpr double fontSize = 14;
constexpr double iconLeft = 11;
const QSizeF iconSize(19, 19);
constexpr double labelLeft = 11;  // from the icon's right edge
constexpr double labelRight = 5;  // to the button's left edge
constexpr double buttonRight = 5; // from the strip's right edge
const QSizeF closeSize(30, 30);
const QSizeF nextSize(8, 15);
constexpr double fadeIn = 0.3;
} // namespace messageBarStyle

const QString kErrorIcon = QStringLiteral("messageBar_icon_error");
const QString kSpeakerIcon = QStringLiteral("messageBar_icon_speeker");
const QString kClose = QStringLiteral("messageBar_icon_close");
const QString kNext = QStringLiteral("messageBar_icon_next");
const QString kTapEvent = QStringLiteral("ZQBidMessageBar");

// The icon and button images, and the button size, for one content type.
struct KindLook {
    QString icon;
    QString button;
    QSizeF buttonSize;
};

// The five kinds have a look of their own; any other content type (a mix of bits, 0) has none.
bool lookOf(qint64 contentType, KindLook *look)
{
    switch (contentType) {
    case ZQMessageContentNetwork:
    case ZQMessageContentCountDown:
    case ZQMessageContentDetain: *look = {kErrorIcon, kClose, messageBarStyle::closeSize}; return true;
    case ZQMessageContentNewBid: *look = {kErrorIcon, kNext, messageBarStyle::nextSize}; return true;
    case ZQMessageContentSystem: *look = {kSpeakerIcon, kClose, messageBarStyle::closeSize}; return true;
    default: return false;
    }
}

} // namespace

ZQBiddingMessageBar *ZQBiddingMessageBar::createMessageBarWithData(const std::shared_ptr<ZQMessageBarModel> &data,
                                                                   QWidget *parent)
{
    return new ZQBiddingMessageBar(data, parent);
}

ZQBiddingMessageBar::ZQBiddingMessageBar(const std::shared_ptr<ZQMessageBarModel> &data, QWidget *parent)
    : kit::View(parent), icon_(new kit::ImageView(this)), label_(new kit::Label(this)),
      cancelButton_(new kit::Button(this))
{
    setBackgroundColor(messageBarStyle::background);
    auto *tap = new kit::TapGesture(this);
    connect(tap, &kit::Gesture::triggered, this, &ZQBiddingMessageBar::tapped);

    label_->setBackgroundColor(Qt::transparent);
    label_->setTextColor(messageBarStyle::text);
    label_->setFontSize(messageBarStyle::fontSize);
    label_->setNumberOfLines(1);
    label_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
    label_->setTextAlignment(kit::TextAlignment::Left);
    // The close image set here stays for a model of no known kind, as does the 30 × 30 size.
    cancelButton_->setBackgroundImage(OVCommonTools::imageNamed(kClose), kit::ControlState::Normal);
    connect(cancelButton_, &kit::Control::touchUpInside, this, &ZQBiddingMessageBar::cancelButtonClick);

    kit::makeConstraints(icon_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(this).offset(messageBarStyle::iconLeft);
        make.centerY().equalTo(this);
        make.size().equalTo(messageBarStyle::iconSize);
    });
    kit::makeConstraints(cancelButton_, [&](kit::ConstraintMaker &make) {
        // A negative offset places the button 5 points inside the right edge.
        make.right().equalTo(this).offset(-messageBarStyle::buttonRight);
        make.centerY().equalTo(this);
        make.size().equalTo(messageBarStyle::closeSize);
    });
    kit::makeConstraints(label_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(icon_)).offset(messageBarStyle::labelLeft);
        make.centerY().equalTo(this);
        // Pinned between the icon and the button, so long content is cut at its tail rather than
        // running under the button.
        make.right().equalTo(kit::leftOf(cancelButton_)).offset(-messageBarStyle::labelRight);
    });
    setData(data);
}

ZQBiddingMessageBar::~ZQBiddingMessageBar() = default;

void ZQBiddingMessageBar::setData(const std::shared_ptr<ZQMessageBarModel> &data)
{
    data_ = data;
    KindLook look;
    // A null model or an unknown kind keeps the icon and button from the previous call, or, at
    // first, no icon and the close button.
    if (data && lookOf(data->contentType(), &look)) {
        icon_->setImage(OVCommonTools::imageNamed(look.icon));
        cancelButton_->setBackgroundImage(OVCommonTools::imageNamed(look.button), kit::ControlState::Normal);
        // A new bid shows the 8 × 15 arrow; the other kinds show the 30 × 30 close button.
        kit::updateConstraints(cancelButton_, [&](kit::ConstraintMaker &make) { make.size().equalTo(look.buttonSize); });
    }
    // Every call fades the text in again over 0.3 s, even for the same model.
    kit::ui::setAlpha(label_, 0.0);
    label_->setText(data ? data->content() : QString());
    kit::Animation::animate(messageBarStyle::fadeIn, [this] { kit::ui::setAlpha(label_, 1.0); });
}

void ZQBiddingMessageBar::setTarget(QObject *target, Action action)
{
    target_ = target;
    action_ = std::move(action);
}

void ZQBiddingMessageBar::tapped()
{
    kit::Reporters::shared()->event(kTapEvent, kTapEvent);
    // Listeners of the hide may delete the strip, so it is checked afterwards.
    QPointer<ZQBiddingMessageBar> self(this);
    const auto model = data_; // the hide may hand the strip another model
    postHide();
    // Without both a target and an action, a tap only hides the strip.
    if (!self || !target_ || !action_) return;
    const Action action = action_; // the action may replace the target
    action(model);
}

// No event and no action: the close button only hides the strip.
void ZQBiddingMessageBar::cancelButtonClick() { postHide(); }

void ZQBiddingMessageBar::postHide()
{
    // The current model rides along as the notification's object.
    kit::NotificationCenter::defaultCenter().post(QStringLiteral("MessageBarHide"), data_);
}
