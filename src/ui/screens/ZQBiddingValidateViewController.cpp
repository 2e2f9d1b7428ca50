#include "ui/screens/ZQBiddingValidateViewController.h"

#include "ui/pages/ShellRouting.h"
#include "ui/screens/PhoneFormSupport.h"
#include "ui/statistics/UsageEventRecord.h"

#include "foundation/account/StandardErrorReaction.h"
#include "foundation/account/ZQBidInitAppDataSource.h"
#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/log/ZQLogEventManager.h"
#include "foundation/network/OVNetworkTag.h"
#include "foundation/network/ZQBiddingGetValidateCodeDataSource.h"
#include "foundation/network/ZQBiddingPhoneBinddingDataSource.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Registry.h"
#include "kit/system/Reporters.h"
#include "kit/ui/Display.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/windows/Keyboard.h"

#include <QEvent>

namespace {

namespace style {
const QColor background = kit::rgb(248, 249, 250);
const QColor header = kit::rgb(215, 24, 42);
const QColor line = kit::rgb(223, 223, 223);
const QColor notice = kit::rgb(128, 128, 128);
const QColor getCodeTitle = kit::rgb(225, 47, 55);
const QColor disabledTitle = kit::rgb(166, 166, 166);
constexpr double headerHeight = kit::NavigationBar::kHeight;
constexpr double statusInset = kit::NavigationBar::kStatusInset;
constexpr double backSide = 44;
constexpr double titleSize = 18;
constexpr double noticeTop = 14;
constexpr double margin = 15;
constexpr double noticeSize = 13;
constexpr double containerTop = 14;
constexpr double rowHeight = 50;
constexpr double fieldSize = 15;
constexpr double getCodeWidth = 104;
constexpr double getCodeSize = 12;
constexpr double lineHeight = 28;
constexpr double lineGap = 10;
constexpr double postTop = 30;
constexpr double postHeight = 44;
constexpr double postTitleSize = 17;
constexpr double cornerRadius = 5;
constexpr double borderWidth = 0.5;
} // namespace style

const QString kGetCodeEvent = QStringLiteral("ZQBidGetCheckCodeBtn");
const QString kSubmitEvent = QStringLiteral("ZQBidPVSubmitBtn");
constexpr qint64 kGetCodeEventType = 27;
constexpr qint64 kSubmitEventType = 28;

} // namespace

ZQBiddingValidateViewController::ZQBiddingValidateViewController() = default;
ZQBiddingValidateViewController::~ZQBiddingValidateViewController() = default;

std::weak_ptr<OVDataSourceDelegate> ZQBiddingValidateViewController::asDelegate()
{
    // The data sources hold their delegate weakly: they answer this page while it lives.
    return std::shared_ptr<OVDataSourceDelegate>(shared_from_this(), static_cast<OVDataSourceDelegate *>(this));
}

void ZQBiddingValidateViewController::viewDidLoad()
{
    ZQBaseViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("ZQBiddingValidateViewController"));
    buildViews();
    pageView()->setBackgroundColor(style::background);
    containerView_->setBorder(style::borderWidth, style::line);
    virticalLineView_->setBorder(style::borderWidth, style::line);
    virticalLineWidth_->setConstant(1.0 / kit::Display::scale());
    separateView_->setBackgroundColor(style::line);
    separateViewHeight_->setConstant(1.0 / kit::Display::scale());
    postButton_->setCornerRadius(style::cornerRadius);
    PhoneFormSupport::setSubmitHint(postButton_, false);
    firstLabel_->setTextColor(style::notice);
    firstLabel_->setText(
        QStringLiteral("Orvane提示您：请务必填写本人号码，此号码将成为Belvix客服及您的客户联系您的重要方式。"));
    backButton_->setBackgroundColor(Qt::transparent);
    backButton_->setImage(kit::Image::named(QStringLiteral("btn_common_back")), kit::ControlState::Normal);
    backButton_->setImage(kit::Image::named(QStringLiteral("btn_common_back")), kit::ControlState::Highlighted);
    for (kit::TextField *field : {phoneNumTextField_.data(), validateCodeTextField_.data()}) {
        field->setDelegate(this);
        field->setKeyboardKind(kit::KeyboardKind::NumberPad);
    }
    countdown_ = std::make_unique<ResendCountdown>(getValidateButton_, QStringLiteral("%1s后重新发送"));

    connect(getValidateButton_, &kit::Control::touchUpInside, this, &ZQBiddingValidateViewController::validateCodeRequest);
    connect(postButton_, &kit::Control::touchUpInside, this, &ZQBiddingValidateViewController::post);
    connect(backButton_, &kit::Control::touchUpInside, this, &ZQBiddingValidateViewController::goBack);
    view()->installEventFilter(this);
}

void ZQBiddingValidateViewController::buildViews()
{
    kit::View *root = pageView();
    auto named = [](QWidget *w, const char *name) { w->setObjectName(QLatin1String(name)); };

    headerView_ = new kit::View;
    headerView_->setBackgroundColor(style::header);
    root->addSubview(headerView_);
    kit::makeConstraints(headerView_, [&](kit::ConstraintMaker &make) {
        make.top().left().right().equalTo(root);
        make.height().equalTo(style::headerHeight);
    });
    titleLabel_ = new kit::Label(QStringLiteral("绑定手机"));
    titleLabel_->setFont(kit::boldSystemFont(style::titleSize));
    titleLabel_->setTextColor(Qt::white);
    headerView_->addSubview(titleLabel_);
    kit::makeConstraints(titleLabel_, [&](kit::ConstraintMaker &make) {
        make.centerX().equalTo(headerView_);
        make.centerY().equalTo(headerView_).offset(style::statusInset / 2);
    });
    backButton_ = new kit::Button;
    named(backButton_, "backButton");
    headerView_->addSubview(backButton_);
    kit::makeConstraints(backButton_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(headerView_);
        make.top().equalTo(headerView_).offset(style::statusInset);
        make.size().equalTo(QSizeF(style::backSide, style::backSide));
    });

    firstLabel_ = new kit::Label;
    named(firstLabel_, "firstLabel");
    firstLabel_->setFontSize(style::noticeSize);
    firstLabel_->setNumberOfLines(0);
    root->addSubview(firstLabel_);
    kit::makeConstraints(firstLabel_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(headerView_)).offset(style::noticeTop);
        make.left().equalTo(root).offset(style::margin);
        make.right().equalTo(root).offset(-style::margin);
    });

    containerView_ = new kit::View;
    named(containerView_, "containerView");
    containerView_->setBackgroundColor(Qt::white);
    root->addSubview(containerView_);
    kit::makeConstraints(containerView_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(firstLabel_)).offset(style::containerTop);
        make.left().right().equalTo(root);
        make.height().equalTo(2 * style::rowHeight + 1);
    });
    phoneNumTextField_ = new kit::TextField;
    named(phoneNumTextField_, "phoneNumTextField");
    phoneNumTextField_->setPlaceholder(QStringLiteral("请输入您的手机号码"));
    phoneNumTextField_->setFontSize(style::fieldSize);
    containerView_->addSubview(phoneNumTextField_);
    kit::makeConstraints(phoneNumTextField_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(containerView_);
        make.left().equalTo(containerView_).offset(style::margin);
        make.right().equalTo(containerView_).offset(-style::margin);
        make.height().equalTo(style::rowHeight);
    });
    separateView_ = new kit::View;
    named(separateView_, "separateView");
    containerView_->addSubview(separateView_);
    separateViewHeight_ = kit::makeConstraints(separateView_, [&](kit::ConstraintMaker &make) {
                              make.height().equalTo(1);
                              make.top().equalTo(kit::bottomOf(phoneNumTextField_));
                              make.left().equalTo(containerView_).offset(style::margin);
                              make.right().equalTo(containerView_);
                          }).first();
    getValidateButton_ = new kit::Button;
    named(getValidateButton_, "getValidateButton");
    getValidateButton_->setTitle(QStringLiteral("获取验证码"));
    getValidateButton_->setTitleColor(style::getCodeTitle);
    getValidateButton_->setTitle(QStringLiteral("60s后重新发送"), kit::ControlState::Disabled);
    getValidateButton_->setTitleColor(style::disabledTitle, kit::ControlState::Disabled);
    getValidateButton_->setTitleFontSize(style::getCodeSize);
    containerView_->addSubview(getValidateButton_);
    kit::makeConstraints(getValidateButton_, [&](kit::ConstraintMaker &make) {
        make.right().bottom().equalTo(containerView_);
        make.width().equalTo(style::getCodeWidth);
        make.height().equalTo(style::rowHeight);
    });
    virticalLineView_ = new kit::View;
    named(virticalLineView_, "virticalLineView");
    containerView_->addSubview(virticalLineView_);
    virticalLineWidth_ = kit::makeConstraints(virticalLineView_, [&](kit::ConstraintMaker &make) {
                             make.width().equalTo(1);
                             make.right().equalTo(kit::leftOf(getValidateButton_));
                             make.centerY().equalTo(getValidateButton_);
                             make.height().equalTo(style::lineHeight);
                         }).first();
    validateCodeTextField_ = new kit::TextField;
    named(validateCodeTextField_, "validateCodeTextField");
    validateCodeTextField_->setPlaceholder(QStringLiteral("请输入短信验证码"));
    validateCodeTextField_->setFontSize(style::fieldSize);
    containerView_->addSubview(validateCodeTextField_);
    kit::makeConstraints(validateCodeTextField_, [&](kit::ConstraintMaker &make) {
        make.bottom().equalTo(containerView_);
        make.left().equalTo(containerView_).offset(style::margin);
        make.right().equalTo(kit::leftOf(virticalLineView_)).offset(-style::lineGap);
        make.height().equalTo(style::rowHeight);
    });

    postButton_ = new kit::Button;
    named(postButton_, "postButton");
    postButton_->setTitle(QStringLiteral("提交"));
    postButton_->setTitleColor(Qt::white);
    postButton_->setTitleFontSize(style::postTitleSize);
    root->addSubview(postButton_);
    kit::makeConstraints(postButton_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(containerView_)).offset(style::postTop);
        make.left().equalTo(root).offset(style::margin);
        make.right().equalTo(root).offset(-style::margin);
        make.height().equalTo(style::postHeight);
    });
}

void ZQBiddingValidateViewController::viewWillAppear(bool animated)
{
    ZQBaseViewController::viewWillAppear(animated);
    OVCommonTools::setStatusBarHidden(false);
    OVCommonTools::setStatusBarStyle(0);
}

bool ZQBiddingValidateViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewIfLoaded() && event->type() == QEvent::MouseButtonPress) kit::Keyboard::endEditing(view());
    return ZQBaseViewController::eventFilter(watched, event);
}

// --- actions ---

void ZQBiddingValidateViewController::validateCodeRequest()
{
    kit::Reporters::shared()->event(kGetCodeEvent, kGetCodeEvent);
    ZQLogEventManager::trackLogEventWithEventType(kGetCodeEventType, UsageEventRecord::withUser(QStringLiteral("298")));
    const QString phone = phoneNumTextField_->text();
    if (!PhoneFormSupport::validate(phone, PhoneFormSupport::phonePattern(), PhoneFormSupport::kPhoneMessage, view()))
        return;
    validateCodeDataSource_ = kit::make<ZQBiddingGetValidateCodeDataSource>(asDelegate());
    validateCodeDataSource_->sendValidateCodeToPhone(phone);
}

void ZQBiddingValidateViewController::post()
{
    kit::Reporters::shared()->event(kSubmitEvent, kSubmitEvent);
    ZQLogEventManager::trackLogEventWithEventType(kSubmitEventType, UsageEventRecord::withUser(QStringLiteral("299")));
    const QString phone = phoneNumTextField_->text();
    const QString code = validateCodeTextField_->text();
    if (!PhoneFormSupport::validate(code, PhoneFormSupport::codePattern(), PhoneFormSupport::kCodeMessage, view()))
        return;
    if (!PhoneFormSupport::validate(phone, PhoneFormSupport::phonePattern(), PhoneFormSupport::kPhoneMessage, view()))
        return;
    PhoneFormSupport::showCustomHudViewWithMode(view(), PhoneFormSupport::ProgressMode, QStringLiteral("正在提交"));
    phoneBindDataSource_ = kit::make<ZQBiddingPhoneBinddingDataSource>(asDelegate());
    phoneBindDataSource_->postWithPhone(phone, code);
}

void ZQBiddingValidateViewController::goBack() { ShellRouting::shared()->reLogin(); }

// --- answers ---

void ZQBiddingValidateViewController::dataSourceDidFinish(OVDataSource *dataSource)
{
    if (!dataSource) return;
    switch (dataSource->networkTag()) {
    case EZQNetworkValidateTag: EZQNetworkValidateTagHandler(dataSource); break;
    case EZQNetworkGetValidateCodeTag: EZQNetworkGetValidateCodeTagHandler(dataSource); break;
    default: break;
    }
}

void ZQBiddingValidateViewController::dataSourceFailed(OVDataSource *, const kit::Error &error)
{
    StandardErrorReaction::reactWithAlert(error);
}

void ZQBiddingValidateViewController::EZQNetworkGetValidateCodeTagHandler(OVDataSource *dataSource)
{
    if (!dataSource->data().isValid()) return;
    PhoneFormSupport::handleCodeAnswer(dataSource->data(), view(), *countdown_);
}

void ZQBiddingValidateViewController::EZQNetworkValidateTagHandler(OVDataSource *dataSource)
{
    const QVariant result = dataSource->data();
    if (!result.isValid()) return;
    if (PhoneFormSupport::answerStatus(result) != 0) {
        const QString message = PhoneFormSupport::answerMessage(result);
        PhoneFormSupport::showCustomHudViewWithMode(
            view(), PhoneFormSupport::ImageMode,
            OVCommonTools::isEmptyString(message) ? QStringLiteral("绑定失败，请重新提交！") : message,
            PhoneFormSupport::kWarningImage);
        return;
    }
    const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
    if (const auto user = history ? history->currentUser() : nullptr) {
        user->updateUserInfo(false, QStringLiteral("hasValidated"));
        history->saveUserHistory();
    }
    auto shell = ShellRouting::shared();
    shell->launchRoot();
    shell->makeRootVisible();
    kit::make<ZQBidInitAppDataSource>()->initAppConfig();
}

// --- fields ---

void ZQBiddingValidateViewController::textFieldDidBeginEditing(kit::TextField *field)
{
    PhoneFormSupport::hintOnBeginEditing(postButton_, field, phoneNumTextField_, validateCodeTextField_);
}

void ZQBiddingValidateViewController::textFieldDidEndEditing(kit::TextField *)
{
    PhoneFormSupport::hintOnEndEditing(postButton_, phoneNumTextField_, validateCodeTextField_);
}

bool ZQBiddingValidateViewController::textFieldShouldReturn(kit::TextField *field)
{
    field->resignFirstResponder();
    return true;
}
