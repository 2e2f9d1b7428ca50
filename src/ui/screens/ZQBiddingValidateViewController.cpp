/*
 * Builds the phone-binding page and runs its two requests. The get-code button checks the typed
 * number and passes it to PhoneFormPage's sendCodeTo. The submit button checks the code and the
 * number, shows a progress overlay and posts both through a new binding data source. That source
 * answers through answerReceived, which sends the binding tag to its handler: the handler either
 * shows the refusal or updates the current user, saves the history and switches the window to the
 * root page. viewDidLoad must run buildViews before installForm and the styling, because both use
 * the view pointers.
 */
#include "ui/screens/ZQBiddingValidateViewController.h"

#include "ui/pages/ShellRouting.h"
#include "ui/screens/PhoneFormSupport.h"
#include "ui/statistics/UsageEventRecord.h"

#include "foundation/account/ZQBidInitAppDataSource.h"
#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/log/ZQLogEventManager.h"
#include "foundation/network/OVNetworkTag.h"
#include "foundation/network/ZQBiddingPhoneBinddingDataSource.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Registry.h"
#include "kit/system/Reporters.h"
#include "kit/ui/Display.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/ReadableColumn.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"

namespace {

namespace validateStyle {
// The page's colours and point sizes. The header height and status inset come from
// kit::NavigationBar, so this hand-made red header has the bar's height and leaves the status-bar
// strip at its top.
const QColor background = kit::rgb(248, 249, 250);
const QColor header = kit::rgb(215, 24, 42);
const QColor line = kit::rgb(223, 223, 223);
const QColor notice = kit::rgb(128, 128, 128);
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
constexpr double lineHeight = 28;
constexpr double lineGap = 10;
constexpr double postTop = 30;
constexpr double postHeight = 44;
constexpr double borderWidth = 0.5;
} // namespace validateStyle

// Each name goes to the usage reporter as both the event id and its label (see validateCodeRequest
// and post). The types go with the same taps into the event log.
const QString kValidateGetCodeEvent = QStringLiteral("ZQBidGetCheckCodeBtn");
const QString kValidateSubmitEvent = QStringLiteral("ZQBidPVSubmitBtn");
constexpr qint64 kValidateGetCodeEventType = 27;
constexpr qint64 kValidateSubmitEventType = 28;

} // namespace

ZQBiddingValidateViewController::ZQBiddingValidateViewController() = default;
ZQBiddingValidateViewController::~ZQBiddingValidateViewController() = default;

void ZQBiddingValidateViewController::viewDidLoad()
{
    // The base runs first; buildViews then adds every view to pageView().
    PhoneFormPage::viewDidLoad();
    view()->setObjectName(QStringLiteral("ZQBiddingValidateViewController"));
    buildViews();
    // installForm gets the four views just built, so it has to follow buildViews. From here
    // PhoneFormPage owns the checks, the countdown of the get-code button and the overlay for
    // these fields.
    installForm(phoneNumTextField_, validateCodeTextField_, getValidateButton_, postButton_);
    pageView()->setBackgroundColor(validateStyle::background);
    containerView_->setBorder(validateStyle::borderWidth, validateStyle::line);
    virticalLineView_->setBorder(validateStyle::borderWidth, validateStyle::line);
    // buildViews made these constraints 1 point wide. Setting the constant to 1 / scale makes them
    // one physical pixel, for example 0.5 on a scale-2 display and about 0.33 on a scale-3
    // display.
    virticalLineWidth_->setConstant(1.0 / kit::Display::scale());
    separateView_->setBackgroundColor(validateStyle::line);
    separateViewHeight_->setConstant(1.0 / kit::Display::scale());
    firstLabel_->setTextColor(validateStyle::notice);
    firstLabel_->setText(
        QStringLiteral("Orvane提示您：请务必填写本人号码，此号码将成为Belvix客服及您的客户联系您的重要方式。"));
    backButton_->setBackgroundColor(Qt::transparent);
    // The same picture is used for both states, so pressing the button does not change how it
    // looks.
    backButton_->setImage(kit::Image::named(QStringLiteral("btn_common_back")), kit::ControlState::Normal);
    backButton_->setImage(kit::Image::named(QStringLiteral("btn_common_back")), kit::ControlState::Highlighted);

    connect(getValidateButton_, &kit::Control::touchUpInside, this, &ZQBiddingValidateViewController::validateCodeRequest);
    connect(postButton_, &kit::Control::touchUpInside, this, &ZQBiddingValidateViewController::post);
    connect(backButton_, &kit::Control::touchUpInside, this, &ZQBiddingValidateViewController::goBack);
}

void ZQBiddingValidateViewController::buildViews()
{
    kit::View *root = pageView();
    // Sets each view's object name to its field name, so the views can be looked up by that name.
    auto named = [](QWidget *w, const char *name) { w->setObjectName(QLatin1String(name)); };

    headerView_ = new kit::View;
    headerView_->setBackgroundColor(validateStyle::header);
    root->addSubview(headerView_);
    kit::makeConstraints(headerView_, [&](kit::ConstraintMaker &make) {
        make.top().left().right().equalTo(root);
        make.height().equalTo(validateStyle::headerHeight);
    });
    titleLabel_ = new kit::Label(QStringLiteral("绑定手机"));
    titleLabel_->setFont(kit::boldSystemFont(validateStyle::titleSize));
    titleLabel_->setTextColor(Qt::white);
    headerView_->addSubview(titleLabel_);
    kit::makeConstraints(titleLabel_, [&](kit::ConstraintMaker &make) {
        make.centerX().equalTo(headerView_);
        // Shifting the centre by half the inset centres the title in the band below the status
        // strip. With a header of height H and inset S, the header's centre H/2 moves to H/2 +
        // S/2, which is the middle of the band from S to H.
        make.centerY().equalTo(headerView_).offset(validateStyle::statusInset / 2);
    });
    backButton_ = new kit::Button;
    named(backButton_, "backButton");
    headerView_->addSubview(backButton_);
    kit::makeConstraints(backButton_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(headerView_);
        make.top().equalTo(headerView_).offset(validateStyle::statusInset);
        make.size().equalTo(QSizeF(validateStyle::backSide, validateStyle::backSide));
    });

    // In a wide window the form keeps to a column of readable width, centred.
    kit::View *column = kit::makeReadableColumn(root);

    firstLabel_ = new kit::Label;
    named(firstLabel_, "firstLabel");
    firstLabel_->setFontSize(validateStyle::noticeSize);
    // Zero lines lets the notice wrap over as many lines as it needs. The container is pinned to
    // this label's bottom, so a longer notice pushes the whole form down.
    firstLabel_->setNumberOfLines(0);
    // The notice, container and submit button are added to the root but pinned to the readable
    // column. Their margins therefore follow the column, not the window.
    root->addSubview(firstLabel_);
    kit::makeConstraints(firstLabel_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(headerView_)).offset(validateStyle::noticeTop);
        make.left().equalTo(column).offset(validateStyle::margin);
        make.right().equalTo(column).offset(-validateStyle::margin);
    });

    containerView_ = new kit::View;
    named(containerView_, "containerView");
    containerView_->setBackgroundColor(Qt::white);
    root->addSubview(containerView_);
    kit::makeConstraints(containerView_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(firstLabel_)).offset(validateStyle::containerTop);
        make.left().right().equalTo(column);
        // Two rows plus one point for the separator between them: 2 × 50 + 1 = 101.
        make.height().equalTo(2 * validateStyle::rowHeight + 1);
    });
    phoneNumTextField_ = new kit::TextField;
    named(phoneNumTextField_, "phoneNumTextField");
    phoneNumTextField_->setPlaceholder(QStringLiteral("请输入您的手机号码"));
    phoneNumTextField_->setFontSize(validateStyle::fieldSize);
    containerView_->addSubview(phoneNumTextField_);
    kit::makeConstraints(phoneNumTextField_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(containerView_);
        make.left().equalTo(containerView_).offset(validateStyle::margin);
        make.right().equalTo(containerView_).offset(-validateStyle::margin);
        make.height().equalTo(validateStyle::rowHeight);
    });
    separateView_ = new kit::View;
    named(separateView_, "separateView");
    containerView_->addSubview(separateView_);
    // The height is declared first in the block, so .first() returns it for viewDidLoad to thin to
    // one pixel.
    separateViewHeight_ = kit::makeConstraints(separateView_, [&](kit::ConstraintMaker &make) {
                              make.height().equalTo(1);
                              make.top().equalTo(kit::bottomOf(phoneNumTextField_));
                              make.left().equalTo(containerView_).offset(validateStyle::margin);
                              make.right().equalTo(containerView_);
                          }).first();
    getValidateButton_ = makeGetCodeButton();
    containerView_->addSubview(getValidateButton_);
    // Pinned to the container's bottom right, so the button takes the right end of the second row.
    // The divider line sits to its left, and the code field sits left of that line with a 10-point
    // gap.
    kit::makeConstraints(getValidateButton_, [&](kit::ConstraintMaker &make) {
        make.right().bottom().equalTo(containerView_);
        make.width().equalTo(validateStyle::getCodeWidth);
        make.height().equalTo(validateStyle::rowHeight);
    });
    virticalLineView_ = new kit::View;
    named(virticalLineView_, "virticalLineView");
    containerView_->addSubview(virticalLineView_);
    virticalLineWidth_ = kit::makeConstraints(virticalLineView_, [&](kit::ConstraintMaker &make) {
                             make.width().equalTo(1);
                             make.right().equalTo(kit::leftOf(getValidateButton_));
                             make.centerY().equalTo(getValidateButton_);
                             make.height().equalTo(validateStyle::lineHeight);
                         }).first();
    validateCodeTextField_ = new kit::TextField;
    named(validateCodeTextField_, "validateCodeTextField");
    validateCodeTextField_->setPlaceholder(QStringLiteral("请输入短信验证码"));
    validateCodeTextField_->setFontSize(validateStyle::fieldSize);
    containerView_->addSubview(validateCodeTextField_);
    kit::makeConstraints(validateCodeTextField_, [&](kit::ConstraintMaker &make) {
        make.bottom().equalTo(containerView_);
        make.left().equalTo(containerView_).offset(validateStyle::margin);
        make.right().equalTo(kit::leftOf(virticalLineView_)).offset(-validateStyle::lineGap);
        make.height().equalTo(validateStyle::rowHeight);
    });

    postButton_ = makeSubmitButton(QStringLiteral("提交"));
    root->addSubview(postButton_);
    kit::makeConstraints(postButton_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(containerView_)).offset(validateStyle::postTop);
        make.left().equalTo(column).offset(validateStyle::margin);
        make.right().equalTo(column).offset(-validateStyle::margin);
        make.height().equalTo(validateStyle::postHeight);
    });
}

void ZQBiddingValidateViewController::viewWillAppear(bool animated)
{
    PhoneFormPage::viewWillAppear(animated);
    // Shows the status bar on each appearance, above the header's inset strip.
    OVCommonTools::setStatusBarHidden(false);
    OVCommonTools::setStatusBarStyle(0);
}

// --- actions ---

void ZQBiddingValidateViewController::validateCodeRequest()
{
    // The tap is reported before the number is checked, so a tap with a bad number is counted as
    // well.
    kit::Reporters::shared()->event(kValidateGetCodeEvent, kValidateGetCodeEvent);
    ZQLogEventManager::trackLogEventWithEventType(kValidateGetCodeEventType, UsageEventRecord::withUser(QStringLiteral("298")));
    const QString phone = phoneNumTextField_->text();
    // validate gets the phone pattern, the phone message and this view. When it returns false, no
    // code is requested.
    if (!PhoneFormSupport::validate(phone, PhoneFormSupport::phonePattern(), PhoneFormSupport::kPhoneMessage, view()))
        return;
    // From here PhoneFormPage sends the SMS request and starts the 60-second countdown on the
    // get-code button.
    sendCodeTo(phone);
}

void ZQBiddingValidateViewController::post()
{
    // The tap is counted even when it is then dropped as a second tap or fails the checks.
    kit::Reporters::shared()->event(kValidateSubmitEvent, kValidateSubmitEvent);
    ZQLogEventManager::trackLogEventWithEventType(kValidateSubmitEventType, UsageEventRecord::withUser(QStringLiteral("299")));
    // One binding at a time: a tap while it is on its way (a double click, Return twice) sends
    // nothing more.
    if (phoneBindDataSource_ && phoneBindDataSource_->isExecuting()) return;
    const QString phone = phoneNumTextField_->text();
    const QString code = validateCodeTextField_->text();
    // The code is checked before the number. When the check returns false, nothing is posted and
    // no overlay is shown.
    if (!validateCodeThenPhone(code, phone)) return;
    PhoneFormSupport::showCustomHudViewWithMode(view(), PhoneFormSupport::ProgressMode, QStringLiteral("正在提交"));
    // Each submit makes a new data source with this page as its delegate. Storing it in
    // phoneBindDataSource_ is what lets the isExecuting check above see a binding still on its
    // way.
    phoneBindDataSource_ = kit::make<ZQBiddingPhoneBinddingDataSource>(asDelegate());
    phoneBindDataSource_->postWithPhone(phone, code);
}

// Back does not return to a previous page. It signs the merchant out through the shell.
void ZQBiddingValidateViewController::goBack() { ShellRouting::shared()->reLogin(); }

// --- answers ---

void ZQBiddingValidateViewController::answerReceived(OVDataSource *dataSource)
{
    // Only the binding tag is handled here. Answers with any other tag are ignored.
    if (dataSource->networkTag() == EZQNetworkValidateTag) EZQNetworkValidateTagHandler(dataSource);
}

void ZQBiddingValidateViewController::EZQNetworkValidateTagHandler(OVDataSource *dataSource)
{
    // showRefusal gets the answer data and the failure text. When it returns true the binding
    // failed: the page stays as it is, and the merchant can correct the fields and submit again.
    if (showRefusal(dataSource->data(), QStringLiteral("绑定失败，请重新提交！"))) return;
    const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
    // A missing history or current user only skips the flag update. The root page still opens.
    if (const auto user = history ? history->currentUser() : nullptr) {
        user->updateUserInfo(false, QStringLiteral("hasValidated"));
        history->saveUserHistory();
    }
    auto shell = ShellRouting::shared();
    // The root is launched before it is made visible. The app config request starts only once the
    // root is up.
    shell->launchRoot();
    shell->makeRootVisible();
    kit::make<ZQBidInitAppDataSource>()->initAppConfig();
}
