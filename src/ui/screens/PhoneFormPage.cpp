/*
 * Shared base of the phone forms: installForm() wires the two fields, the get-code button and the
 * submit button once a subclass has built them, and it needs non-null widgets because it calls
 * into each field. sendCodeTo() starts a validate-code request whose data source holds this page
 * only weakly. dataSourceDidFinish() sends code answers to EZQNetworkGetValidateCodeTagHandler(),
 * which either shows the refusal or confirms and starts the countdown. It sends every other answer
 * to the subclass's answerReceived(). The text-field callbacks keep the submit button's colour
 * hint current, and the return key fires the submit button's own touchUpInside path.
 */
#include "ui/screens/PhoneFormPage.h"

#include "ui/screens/PhoneFormSupport.h"

#include "foundation/account/StandardErrorReaction.h"
#include "foundation/network/OVNetworkTag.h"
#include "foundation/network/ZQBiddingGetValidateCodeDataSource.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Registry.h"
#include "kit/ui/Focus.h"
#include "kit/ui/Style.h"
#include "kit/ui/windows/Keyboard.h"

#include <QEvent>

namespace {
namespace phoneFormStyle {
constexpr double submitTitleSize = 17;
constexpr double submitCornerRadius = 5;
} // namespace phoneFormStyle
// One "%1" for the seconds left; the same text feeds the get-code button's preset disabled title
// and the countdown.
const QString kDisabledTitle = QStringLiteral("%1s后重新发送");
} // namespace

PhoneFormPage::PhoneFormPage() = default;
PhoneFormPage::~PhoneFormPage() = default;

void PhoneFormPage::installForm(kit::TextField *phone, kit::TextField *code, kit::Button *getCode, kit::Button *post)
{
    // Stored in QPointer members, so a destroyed widget reads back as null.
    phoneNumTextField_ = phone;
    validateCodeTextField_ = code;
    getValidateButton_ = getCode;
    postButton_ = post;
    // Both fields report to this page (hint and return key) and ask for the number pad.
    for (kit::TextField *field : {phone, code}) {
        field->setDelegate(this);
        field->setKeyboardKind(kit::KeyboardKind::NumberPad);
    }
    kit::setTabOrder({phone, getCode, code, post}); // as the form reads
    // Waiting colour at first: the fields start empty, so the form is not ready.
    PhoneFormSupport::setSubmitHint(post, false);
    // Created here, so a code answer that arrives before installForm() finds no countdown and
    // starts nothing.
    countdown_ = std::make_unique<ResendCountdown>(getCode, kDisabledTitle);
    // Presses on the page's own view reach eventFilter(), which ends editing there.
    view()->installEventFilter(this);
}

kit::Button *PhoneFormPage::makeGetCodeButton()
{
    auto *button = new kit::Button;
    button->setObjectName(QStringLiteral("getValidateButton"));
    button->setTitle(ResendCountdown::kReadyTitle);
    button->setTitleColor(ResendCountdown::kReadyTitleColor);
    // Preset to the full count, so the moment start() disables the button it already reads the
    // 60-second title before the first tick rewrites it.
    button->setTitle(kDisabledTitle.arg(ResendCountdown::kSeconds), kit::ControlState::Disabled);
    button->setTitleColor(ResendCountdown::kCountingTitleColor, kit::ControlState::Disabled);
    button->setTitleFontSize(ResendCountdown::kTitleSize);
    return button;
}

kit::Button *PhoneFormPage::makeSubmitButton(const QString &title)
{
    auto *button = new kit::Button;
    button->setObjectName(QStringLiteral("postButton"));
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setTitleFontSize(phoneFormStyle::submitTitleSize);
    button->setCornerRadius(phoneFormStyle::submitCornerRadius);
    return button;
}

std::weak_ptr<OVDataSourceDelegate> PhoneFormPage::asDelegate()
{
    // Aliasing constructor: it shares ownership with shared_from_this() but points at the
    // OVDataSourceDelegate base, so the weak pointer expires together with the page. The page must
    // already be owned by a shared_ptr for shared_from_this() to work.
    return std::shared_ptr<OVDataSourceDelegate>(shared_from_this(), static_cast<OVDataSourceDelegate *>(this));
}

bool PhoneFormPage::eventFilter(QObject *watched, QEvent *event)
{
    // A press that no field or button took ends up at the page's view: a touch on the background.
    if (watched == viewIfLoaded() && event->type() == QEvent::MouseButtonPress) kit::Keyboard::endEditing(view());
    // The event is never consumed here; the base filter still sees it.
    return ZQBaseViewController::eventFilter(watched, event);
}

void PhoneFormPage::sendCodeTo(const QString &mobile)
{
    // One code request at a time: a second tap (a double click) while it is on its way sends
    // nothing, and the server sends one SMS.
    if (validateCodeDataSource_ && validateCodeDataSource_->isExecuting()) return;
    // Each request gets a fresh data source that replaces the previous, finished one; the member
    // keeps it alive until it answers.
    validateCodeDataSource_ = kit::make<ZQBiddingGetValidateCodeDataSource>(asDelegate());
    validateCodeDataSource_->sendValidateCodeToPhone(mobile);
}

bool PhoneFormPage::validateCodeThenPhone(const QString &code, const QString &phone)
{
    // Short-circuit: with a bad code only the code message shows and the phone is not checked.
    // Example: code "12345" fails the six-digit pattern, so "请填写正确的验证码！" appears and the number is
    // never examined.
    return PhoneFormSupport::validate(code, PhoneFormSupport::codePattern(), PhoneFormSupport::kCodeMessage, view())
           && PhoneFormSupport::validate(phone, PhoneFormSupport::phonePattern(), PhoneFormSupport::kPhoneMessage, view());
}

bool PhoneFormPage::showRefusal(const QVariant &result, const QString &fallback)
{
    // A status missing from the answer reads as 0, so such an answer counts as accepted.
    if (PhoneFormSupport::answerStatus(result) == 0) return false;
    const QString message = PhoneFormSupport::answerMessage(result);
    // The answer's own message wins; an empty or non-string "msg" falls back to the caller's text.
    PhoneFormSupport::showCustomHudViewWithMode(view(), PhoneFormSupport::ImageMode,
                                                OVCommonTools::isEmptyString(message) ? fallback : message,
                                                PhoneFormSupport::kWarningImage);
    return true;
}

// --- answers ---

void PhoneFormPage::dataSourceDidFinish(OVDataSource *dataSource)
{
    // An answer without valid data is dropped silently: no overlay, no alert, and the countdown
    // does not start.
    if (!dataSource || !dataSource->data().isValid()) return;
    // Routing by network tag: only the code request is handled here, and every other tag goes to
    // the subclass.
    if (dataSource->networkTag() == EZQNetworkGetValidateCodeTag) EZQNetworkGetValidateCodeTagHandler(dataSource);
    else answerReceived(dataSource);
}

// Every failed request, whichever data source it came from, ends in the same standard alert.
void PhoneFormPage::dataSourceFailed(OVDataSource *, const kit::Error &error) { StandardErrorReaction::reactWithAlert(error); }

void PhoneFormPage::EZQNetworkGetValidateCodeTagHandler(OVDataSource *dataSource)
{
    // On a refusal the countdown is not started, so the get-code button stays enabled for another
    // try.
    if (showRefusal(dataSource->data(), QStringLiteral("验证码发送失败，请稍后重试！"))) return;
    PhoneFormSupport::showCustomHudViewWithMode(view(), PhoneFormSupport::ImageMode, QStringLiteral("验证码已发送"),
                                                PhoneFormSupport::kRightImage);
    // The countdown starts only after the server accepted the request.
    if (countdown_) countdown_->start();
}

// --- fields ---

void PhoneFormPage::textFieldDidBeginEditing(kit::TextField *field)
{
    // Red when the other field is filled already.
    const bool otherFilled = (field == validateCodeTextField_ && !phoneNumTextField_->text().isEmpty())
                             || (field == phoneNumTextField_ && !validateCodeTextField_->text().isEmpty());
    // The field being edited is presumed about to be filled. Example: the phone field already
    // holds text and the user taps the code field, so the button turns red at once.
    PhoneFormSupport::setSubmitHint(postButton_, otherFilled);
}

void PhoneFormPage::textFieldDidEndEditing(kit::TextField *)
{
    // After editing, the hint reflects both fields as they stand; either one empty gives the
    // waiting colour.
    PhoneFormSupport::setSubmitHint(postButton_, !OVCommonTools::isEmptyString(phoneNumTextField_->text())
                                                     && !OVCommonTools::isEmptyString(validateCodeTextField_->text()));
}

bool PhoneFormPage::textFieldShouldReturn(kit::TextField *field)
{
    // Ending editing first runs textFieldDidEndEditing(), so the hint is current before the submit
    // runs.
    field->resignFirstResponder();
    // On the desktop the return key also presses the form's default button, the submit button.
    if (postButton_ && postButton_->isEnabled()) emit postButton_->touchUpInside();
    // true: this page has handled the return key.
    return true;
}
