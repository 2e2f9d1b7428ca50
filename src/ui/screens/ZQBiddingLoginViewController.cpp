/*
 * Runs the login screen: a form of framed icon rows for user name and password, a captcha row that
 * stays hidden until the login manager sends a captcha picture, a login button and a protocol
 * checkbox with a link. login() checks the checkbox and the captcha, registers the page as the
 * manager's weak delegates and starts the passport step. Success there chains to
 * ZQLoginWithHandle, whose result either routes the shell to phone validation or to the root page
 * and starts the initial configuration. The keyboard notifications shift the whole view up and
 * fade the logo and name, gated by isKeyboardShown_. viewDidLoad must build the views before
 * styling or connecting them, because every view field is null until buildViews runs.
 */
#include "ui/screens/ZQBiddingLoginViewController.h"

#include "ui/pages/PageFactory.h"
#include "ui/pages/ShellRouting.h"

#include "foundation/account/StandardErrorReaction.h"
#include "foundation/account/ZQBidInitAppDataSource.h"
#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/account/ZQLoginManager.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Guard.h"
#include "kit/core/Registry.h"
#include "kit/system/Reporters.h"
#include "kit/ui/Focus.h"
#include "kit/ui/Style.h"
#include "kit/ui/anim/Animation.h"
#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/ReadableColumn.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/TextField.h"
#include "kit/ui/windows/Keyboard.h"

#include <QEvent>

namespace {

// The look of the screen, in one place.
namespace loginStyle {
// The pictures, named once for the page and for preparePictures().
const QString logoPicture = QStringLiteral("login_logo");
// Loaded through imageNamedDependentDeviceImage in initPageStyle and warmed through
// dependentDeviceImageName in preparePictures, so both paths must start from this same base name.
const QString backgroundPicture = QStringLiteral("login_background"); // drawn per device
const QString userNamePicture = QStringLiteral("login_username_icon");
const QString passwordPicture = QStringLiteral("login_password_icon");
const QString checkedPicture = QStringLiteral("check_checkbox");
const QString uncheckedPicture = QStringLiteral("nocheck_checkbox");
const QColor background = kit::rgb(224, 61, 77);
const QColor rowBorder = kit::rgb(250, 250, 250);
const QColor fieldText = Qt::white;
const QColor placeholder = kit::rgb(255, 255, 255, 0.6);
const QColor protocolText = kit::rgb(237, 158, 163);
const QColor buttonBackground = Qt::white;
const QColor buttonTitle = kit::rgb(224, 61, 77);
const QColor captchaField = kit::rgb(255, 255, 255, 0.12);
constexpr double cornerRadius = 5;
constexpr double borderWidth = 1;
constexpr double logoTop = 88;
constexpr double logoSide = 78;
constexpr double nameGap = 10;
constexpr double nameSize = 22;
// Vertical stack from the page top: the logo at 88 and 78 high, the name 10 below it, then the
// user name row 44 below the name and each further row 15 below the one above.
constexpr double firstRowGap = 44;
constexpr double sideMargin = 30;
constexpr double rowHeight = 44;
constexpr double rowGap = 15;
constexpr double iconLeft = 13;
constexpr double iconSide = 18;
// Measured from the icon's right edge, not from the row's left edge.
constexpr double fieldLeft = 12; // from the icon
constexpr double fieldRight = 6;
constexpr double fieldSize = 15;
constexpr double captchaFieldLeft = 13;
const QSizeF captchaPicture(88, 32);
constexpr double captchaPictureRight = 6;
// Worked numbers: with no captcha the button sits 15 below the password row. With the captcha row
// shown (15 gap plus 44 high, so its bottom is 59 below the password row), a gap of 68 leaves the
// button 9 below the captcha row.
constexpr double gapWithoutCaptcha = 15;
constexpr double gapWithCaptcha = 68;
constexpr double buttonTitleSize = 18;
constexpr double protocolGap = 16;
constexpr double checkSide = 14;
constexpr double protocolLabelGap = 6;
constexpr double protocolSize = 12;
// Used as the view's new top y in its parent while the keyboard is up, so the page moves 150 up.
constexpr double keyboardShift = -150;
} // namespace loginStyle

// Popup title and button, HUD text and the two generic failure messages shared by
// passportFailureText and loginFailed.
const QString kTitle = QStringLiteral("提示");
const QString kConfirm = QStringLiteral("确定");
const QString kSigningIn = QStringLiteral("正在登录...");
const QString kNetworkFailure = QStringLiteral("网络异常！请检查网络设置，重新登录!");
const QString kLoginFailed = QStringLiteral("登录失败,请重新登录!");
// Passed as both the event id and its label to the reporter on each press of the login button.
const QString kLoginButtonEvent = QStringLiteral("ZQBidLoginButton");
// Page name handed to PageFactory::create when the protocol link is tapped.
const QString kProtocolPage = QStringLiteral("ZQBidProtocolViewController");

// The account server's codes beside the request layer's.
constexpr qint64 kNoNetwork = -1009;
constexpr qint64 kSignedInElsewhere = 2000;
constexpr qint64 kWrongCaptcha = 786;
// Both hold codes map to the same account-safety message.
constexpr qint64 kSecurityHold = 9;
constexpr qint64 kSecurityHoldToo = 11;

} // namespace

ZQBiddingLoginViewController::ZQBiddingLoginViewController() = default;
ZQBiddingLoginViewController::~ZQBiddingLoginViewController() = default;

// Order matters: buildViews creates every view, initPageStyle styles them and hides the captcha
// row, and only then can the connects and setup below dereference the fields.
void ZQBiddingLoginViewController::viewDidLoad()
{
    ZQBaseViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("ZQBiddingLoginViewController"));
    pageView()->setBackgroundColor(loginStyle::background);
    buildViews();
    initPageStyle();

    // Return in any of the three fields runs textFieldExit, which ends editing and submits the
    // form.
    connect(userNameTextField_, &kit::TextField::editingDidEndOnExit, this, &ZQBiddingLoginViewController::textFieldExit);
    connect(passwordTextField_, &kit::TextField::editingDidEndOnExit, this, &ZQBiddingLoginViewController::textFieldExit);
    connect(passportValidCodeTextField_, &kit::TextField::editingDidEndOnExit, this,
            &ZQBiddingLoginViewController::textFieldExit);
    connect(loginButton_, &kit::Control::touchUpInside, this, &ZQBiddingLoginViewController::login);
    connect(validCodeImageButton_, &kit::Control::touchUpInside, this, &ZQBiddingLoginViewController::validCodeClickRefresh);
    connect(protocolCheckButton_, &kit::Control::touchUpInside, this, &ZQBiddingLoginViewController::protocolCheckButtonClick);
    connect(protocolTextButton_, &kit::Control::touchUpInside, this, &ZQBiddingLoginViewController::protocolTextButtonClick);
    // Tab goes as the page reads: the fields, the captcha picture beside its field, the button,
    // the protocol box and its link.
    kit::setTabOrder({userNameTextField_, passwordTextField_, passportValidCodeTextField_, validCodeImageButton_,
                      loginButton_, protocolCheckButton_, protocolTextButton_});

    // didShow and didHide keep isKeyboardShown_, and the will-handlers read it, so a repeated
    // willShow while the keyboard is already up does not shift the view a second time.
    auto &keyboard = kit::Keyboard::shared();
    connect(&keyboard, &kit::Keyboard::willShow, this, [this](int, double duration) { keyboardWillShow(duration); });
    connect(&keyboard, &kit::Keyboard::didShow, this, [this] { isKeyboardShown_ = true; });
    connect(&keyboard, &kit::Keyboard::willHide, this, [this](int, double duration) { keyboardWillHide(duration); });
    connect(&keyboard, &kit::Keyboard::didHide, this, [this] { isKeyboardShown_ = false; });
    // Lets eventFilter see presses that reach the page's own view, to dismiss the keyboard.
    view()->installEventFilter(this);

    setNeedShowMesageBar(false);

    // The Selected state shows the checked picture. The box starts selected, and login() refuses
    // to proceed once it is cleared.
    protocolCheckButton_->setImage(kit::Image::named(loginStyle::checkedPicture), kit::ControlState::Selected);
    protocolCheckButton_->setImage(kit::Image::named(loginStyle::uncheckedPicture), kit::ControlState::Normal);
    protocolCheckButton_->setSelected(true);
    protocolFrontLabel_->setTextAlignment(kit::TextAlignment::Left);
    protocolFrontLabel_->setText(QStringLiteral("已阅读并接受"));
    protocolFrontLabel_->setTextColor(loginStyle::protocolText);
    QFont link = kit::systemFont(loginStyle::protocolSize);
    link.setUnderline(true);
    protocolTextButton_->setTitleFont(link);
    protocolTextButton_->setTitle(QStringLiteral("Belvix使用协议"));
    protocolTextButton_->setTitleColor(loginStyle::protocolText);

    // Created last; login and the captcha refresh both call through it, and neither button exists
    // before viewDidLoad.
    loginManager_ = std::make_shared<ZQLoginManager>();
}

// Every view is added straight to the root. The rows and the button take their left and right
// edges from the readable column, while the top chain runs from the logo through the name to each
// row, so moving one view moves everything below it.
void ZQBiddingLoginViewController::buildViews()
{
    kit::View *root = pageView();
    auto named = [](QWidget *w, const char *name) { w->setObjectName(QLatin1String(name)); };

    // Fills the root, not the column, so the background covers wide windows too.
    backgroundView_ = new kit::ImageView;
    root->addSubview(backgroundView_);
    kit::makeConstraints(backgroundView_, [&](kit::ConstraintMaker &make) { make.edges().equalTo(root); });
    // In a wide window the form keeps to a column of readable width, centred.
    kit::View *column = kit::makeReadableColumn(root);

    logoImageView_ = new kit::ImageView(kit::Image::named(loginStyle::logoPicture));
    named(logoImageView_, "logoImageView");
    root->addSubview(logoImageView_);
    kit::makeConstraints(logoImageView_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(loginStyle::logoTop);
        make.centerX().equalTo(root);
        make.size().equalTo(QSizeF(loginStyle::logoSide, loginStyle::logoSide));
    });
    appNameLabel_ = new kit::Label(QStringLiteral("Belvix"));
    named(appNameLabel_, "appNameLabel");
    appNameLabel_->setFont(kit::boldSystemFont(loginStyle::nameSize));
    appNameLabel_->setTextColor(Qt::white);
    appNameLabel_->setTextAlignment(kit::TextAlignment::Center);
    root->addSubview(appNameLabel_);
    kit::makeConstraints(appNameLabel_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(logoImageView_)).offset(loginStyle::nameGap);
        make.centerX().equalTo(root);
    });

    // A framed row of an icon and a text field.
    auto makeRow = [&](const char *rowName, const char *iconName, const char *fieldName, QWidget *above,
                       double gap, QPointer<kit::ImageView> &icon, QPointer<kit::TextField> &field) {
        // The row gets its frame and border later in initPageStyle. The icon and field are written
        // back through the reference parameters, which is how the QPointer fields get set. The row
        // is returned so the next row can hang below it.
        auto *row = new kit::View;
        named(row, rowName);
        root->addSubview(row);
        kit::makeConstraints(row, [&](kit::ConstraintMaker &make) {
            make.top().equalTo(kit::bottomOf(above)).offset(gap);
            make.left().equalTo(column).offset(loginStyle::sideMargin);
            make.right().equalTo(column).offset(-loginStyle::sideMargin);
            make.height().equalTo(loginStyle::rowHeight);
        });
        icon = new kit::ImageView;
        named(icon, iconName);
        icon->setContentMode(kit::ContentMode::AspectFit);
        row->addSubview(icon);
        kit::makeConstraints(icon, [&](kit::ConstraintMaker &make) {
            make.left().equalTo(row).offset(loginStyle::iconLeft);
            make.centerY().equalTo(row);
            make.size().equalTo(QSizeF(loginStyle::iconSide, loginStyle::iconSide));
        });
        field = new kit::TextField;
        named(field, fieldName);
        row->addSubview(field);
        kit::makeConstraints(field, [&](kit::ConstraintMaker &make) {
            make.left().equalTo(kit::rightOf(icon)).offset(loginStyle::fieldLeft);
            make.right().equalTo(row).offset(-loginStyle::fieldRight);
            make.top().bottom().equalTo(row);
        });
        return row;
    };
    // The user name row hangs 44 below the name label and the password row hangs 15 below the user
    // name row.
    userNameFieldView_ = makeRow("userNameFieldView", "userNameIconView", "userNameTextField", appNameLabel_,
                                 loginStyle::firstRowGap, userNameIconView_, userNameTextField_);
    passwordFieldView_ = makeRow("passwordFieldView", "passwordIconView", "passwordTextField", userNameFieldView_,
                                 loginStyle::rowGap, passwordIconView_, passwordTextField_);

    // Built by hand because its layout differs: no icon, the field starts at the left and ends at
    // the picture button on the right.
    passportValidCodeView_ = new kit::View;
    named(passportValidCodeView_, "passportValidCodeView");
    root->addSubview(passportValidCodeView_);
    kit::makeConstraints(passportValidCodeView_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(passwordFieldView_)).offset(loginStyle::rowGap);
        make.left().equalTo(column).offset(loginStyle::sideMargin);
        make.right().equalTo(column).offset(-loginStyle::sideMargin);
        make.height().equalTo(loginStyle::rowHeight);
    });
    validCodeImageButton_ = new kit::Button;
    named(validCodeImageButton_, "validCodeImageButton");
    passportValidCodeView_->addSubview(validCodeImageButton_);
    kit::makeConstraints(validCodeImageButton_, [&](kit::ConstraintMaker &make) {
        make.right().equalTo(passportValidCodeView_).offset(-loginStyle::captchaPictureRight);
        make.centerY().equalTo(passportValidCodeView_);
        make.size().equalTo(loginStyle::captchaPicture);
    });
    passportValidCodeTextField_ = new kit::TextField;
    named(passportValidCodeTextField_, "passportValidCodeTextField");
    passportValidCodeView_->addSubview(passportValidCodeTextField_);
    kit::makeConstraints(passportValidCodeTextField_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(passportValidCodeView_).offset(loginStyle::captchaFieldLeft);
        make.right().equalTo(kit::leftOf(validCodeImageButton_)).offset(-loginStyle::fieldRight);
        make.top().bottom().equalTo(passportValidCodeView_);
    });

    loginButton_ = new kit::Button;
    named(loginButton_, "loginButton");
    loginButton_->setTitle(QStringLiteral("登录"));
    loginButton_->setTitleFont(kit::systemFont(loginStyle::buttonTitleSize));
    loginButton_->setTitleColor(loginStyle::buttonTitle);
    loginButton_->setBackgroundColor(loginStyle::buttonBackground);
    root->addSubview(loginButton_);
    // The button hangs below the password row, not below the captcha row, so showing the captcha
    // needs the constant switched from 15 to 68. Otherwise the two overlap.
    const auto made = kit::makeConstraints(loginButton_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(passwordFieldView_)).offset(loginStyle::gapWithoutCaptcha);
        make.left().equalTo(column).offset(loginStyle::sideMargin);
        make.right().equalTo(column).offset(-loginStyle::sideMargin);
        make.height().equalTo(loginStyle::rowHeight);
    });
    // The first constraint made is the top one. Reordering the make calls above would make this
    // hold a different constraint.
    loginButtonTopConstraint_ = made.first();

    // The label and the link follow the checkbox to the right and are centred on it vertically.
    protocolCheckButton_ = new kit::Button;
    named(protocolCheckButton_, "protocolCheckButton");
    root->addSubview(protocolCheckButton_);
    kit::makeConstraints(protocolCheckButton_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(loginButton_)).offset(loginStyle::protocolGap);
        make.left().equalTo(column).offset(loginStyle::sideMargin);
        make.size().equalTo(QSizeF(loginStyle::checkSide, loginStyle::checkSide));
    });
    protocolFrontLabel_ = new kit::Label;
    named(protocolFrontLabel_, "protocolFrontLabel");
    protocolFrontLabel_->setFontSize(loginStyle::protocolSize);
    root->addSubview(protocolFrontLabel_);
    kit::makeConstraints(protocolFrontLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(protocolCheckButton_)).offset(loginStyle::protocolLabelGap);
        make.centerY().equalTo(protocolCheckButton_);
    });
    protocolTextButton_ = new kit::Button;
    named(protocolTextButton_, "protocolTextButton");
    root->addSubview(protocolTextButton_);
    kit::makeConstraints(protocolTextButton_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(protocolFrontLabel_));
        make.centerY().equalTo(protocolCheckButton_);
    });
}

void ZQBiddingLoginViewController::initPageStyle()
{
    // Frames the three rows and sets the icons.
    backgroundView_->setImage(OVCommonTools::imageNamedDependentDeviceImage(loginStyle::backgroundPicture));
    for (kit::View *row : {userNameFieldView_.data(), passwordFieldView_.data(), passportValidCodeView_.data()}) {
        row->setCornerRadius(loginStyle::cornerRadius);
        row->setBorder(loginStyle::borderWidth, loginStyle::rowBorder);
    }
    userNameIconView_->setImage(kit::Image::named(loginStyle::userNamePicture));
    passwordIconView_->setImage(kit::Image::named(loginStyle::passwordPicture));
    loginButton_->setCornerRadius(loginStyle::cornerRadius);

    // Runs before the placeholder setup, so stored credentials appear in the fields.
    prefill();

    userNameTextField_->setPlaceholder(QStringLiteral("用户名/邮箱/手机号"));
    passwordTextField_->setPlaceholder(QStringLiteral("密码"));
    passportValidCodeTextField_->setPlaceholder(QStringLiteral("输入验证码/点击图片刷新"));
    for (kit::TextField *field : {userNameTextField_.data(), passwordTextField_.data(), passportValidCodeTextField_.data()}) {
        field->setClearButtonMode(kit::ClearButtonMode::Always);
        field->setReturnKeyKind(kit::ReturnKeyKind::Done);
        field->setTextColor(loginStyle::fieldText);
        field->setPlaceholderColor(loginStyle::placeholder);
        field->setFontSize(loginStyle::fieldSize);
    }
    // ASCII keyboard and masked entry for the password only.
    passwordTextField_->setKeyboardKind(kit::KeyboardKind::AsciiCapable);
    passwordTextField_->setSecureTextEntry(true);
    passportValidCodeView_->setBackgroundColor(loginStyle::captchaField);

    // Same end state as showCaptchaRow(false), but without the layout pass, since the first layout
    // happens anyway.
    isKeyboardShown_ = false;
    passportValidCodeView_->hide();
    loginButtonTopConstraint_->setConstant(loginStyle::gapWithoutCaptcha);
}

// Fills the fields from the user history: the current user if both name and password are
// non-empty, else the first stored user under the same test, else nothing. Example: the current
// user has a name but an empty password and the first stored user is complete, so the first user's
// credentials appear.
void ZQBiddingLoginViewController::prefill()
{
    const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
    if (!history) return;
    auto complete = [](const std::shared_ptr<ZQBiddingUser> &user) {
        return user && !OVCommonTools::isEmptyString(user->userName()) && !OVCommonTools::isEmptyString(user->userPassword());
    };
    std::shared_ptr<ZQBiddingUser> user = history->currentUser();
    if (!complete(user)) user = history->userArray().isEmpty() ? nullptr : history->userArray().first();
    if (!complete(user)) return;
    userNameTextField_->setText(user->userName());
    passwordTextField_->setText(user->userPassword());
}

void ZQBiddingLoginViewController::configNavibar()
{
    ZQBaseViewController::configNavibar();
    // Hides the bar only when the page sits in a navigation controller.
    if (kit::NavigationController *nav = navigationController()) nav->setNavigationBarHidden(true);
}

void ZQBiddingLoginViewController::viewWillAppear(bool animated)
{
    ZQBaseViewController::viewWillAppear(animated);
    // Runs on every appearance, not once, so the bar is hidden again each time the page comes
    // back.
    configNavibar(); // back from the protocol page, which shows the bar
}

// Only presses on the page's own view end editing. The event still goes on to the base filter, so
// it is not swallowed.
bool ZQBiddingLoginViewController::eventFilter(QObject *watched, QEvent *event)
{
    // A press that no field or button took ends up at the page's view: a touch on the background.
    if (watched == viewIfLoaded() && event->type() == QEvent::MouseButtonPress) endEditing();
    return ZQBaseViewController::eventFilter(watched, event);
}

bool ZQBiddingLoginViewController::isCaptchaShown() const
{
    // False before the view loads, when the row pointer is null.
    return passportValidCodeView_ && !passportValidCodeView_->isHidden();
}

// --- actions ---

void ZQBiddingLoginViewController::login()
{
    // Reported on every press, even when the checks below then stop the login.
    kit::Reporters::shared()->event(kLoginButtonEvent, kLoginButtonEvent);
    // Checks run in this order: protocol box, then captcha. Empty user name or password are not
    // checked here; the manager reports them as ZQLoginErrorEmpty codes, which passportFailureText
    // turns into messages.
    if (!protocolCheckButton_->isSelected()) {
        showAlertViewWithTitle(kTitle, QStringLiteral("请先阅读并接受Belvix使用协议"));
        return;
    }
    const QString userName = userNameTextField_->text();
    const QString password = passwordTextField_->text();
    const QString validCode = passportValidCodeTextField_->text();
    // The captcha is required only while its row is visible.
    if (isCaptchaShown() && OVCommonTools::isEmptyString(validCode)) {
        showAlertViewWithTitle(kTitle, QStringLiteral("验证码不能为空！"));
        return;
    }
    endEditing();
    // Held weakly by the manager: an alias of this page's own reference.
    const std::shared_ptr<kit::Page> self = shared_from_this();
    // Aliasing constructor: each pointer shares ownership with the page but points at this page as
    // the delegate interface, so the manager's weak reference expires with the page.
    // shared_from_this needs the page to be owned by a shared_ptr already.
    loginManager_->setLoginDelegate(std::shared_ptr<ZQLoginManagerDelegate>(self, this));
    loginManager_->setPassportValidCodeDelegate(std::shared_ptr<ZQPassportValidCodeDelegate>(self, this));
    // The name, password and captcha text go to the passport step. An error leads to
    // loginPassportFailed; success leads to the second step in loginPassportSuccess.
    loginManager_->ZQLoginPassportWithUserName(userName, password, validCode,
                                               kit::guard(this, [this](const QVariant &data, const kit::Error &error) {
                                                   if (error) loginPassportFailed(error);
                                                   else loginPassportSuccess(data);
                                               }));
}

void ZQBiddingLoginViewController::preparePictures()
{
    // The same names the page loads, with the background resolved to its per-device name.
    kit::Image::prepare({loginStyle::logoPicture, OVCommonTools::dependentDeviceImageName(loginStyle::backgroundPicture),
                         loginStyle::userNamePicture, loginStyle::passwordPicture, loginStyle::checkedPicture,
                         loginStyle::uncheckedPicture});
}

// The picture comes back through didGetValidCodeImageData, and a failure through
// failedGetValidCodeImageData.
void ZQBiddingLoginViewController::validCodeClickRefresh() { loginManager_->ZQPassportValidCodeImage(); }

void ZQBiddingLoginViewController::protocolCheckButtonClick()
{
    // The picture swaps by itself through the per-state images set in viewDidLoad.
    protocolCheckButton_->setSelected(!protocolCheckButton_->isSelected());
}

void ZQBiddingLoginViewController::protocolTextButtonClick()
{
    // Does nothing without a navigation controller or when the factory returns no page.
    kit::NavigationController *nav = navigationController();
    if (!nav) return;
    if (auto page = PageFactory::create(kProtocolPage)) nav->pushPage(page, true);
}

void ZQBiddingLoginViewController::textFieldExit()
{
    // The return key ends editing, as the Done key does; on the desktop it also presses the
    // form's default button.
    endEditing();
    // Return therefore submits from any field, through the same checks as the button.
    login();
}

void ZQBiddingLoginViewController::endEditing()
{
    // Resigns whichever of the user name and password fields holds focus.
    for (kit::TextField *field : {userNameTextField_.data(), passwordTextField_.data()})
        if (field && field->isFirstResponder()) field->resignFirstResponder();
}

// --- the login manager's messages ---

void ZQBiddingLoginViewController::startLogin() { showIndicatorHUDView(kSigningIn); }

void ZQBiddingLoginViewController::didGetValidCodeImageData(const QByteArray &imageData)
{
    // Hides the HUD that startLogin put up, then shows the row and moves the button down.
    hideIndicatorHUDView();
    showCaptchaRow(true);
    // The manager has just fetched the picture of its key: show those bytes rather than fetch
    // the same address again (a second, possibly cached, answer could show an older picture).
    kit::Image picture = kit::Image::fromData(imageData);
    // Falls back to a bundled picture when the bytes do not decode.
    if (picture.isNull()) picture = kit::Image::named(QStringLiteral("picVCode"));
    validCodeImageButton_->setBackgroundImage(picture, kit::ControlState::Normal);
}

void ZQBiddingLoginViewController::failedGetValidCodeImageData(const kit::Error &)
{
    hideIndicatorHUDView();
    // The HUD is dropped and the row keeps whatever picture it had.
    showAlertViewWithTitle(kTitle, QStringLiteral("验证码刷新失败，请稍后重试!"));
}

void ZQBiddingLoginViewController::loginPassportSuccess(const QVariant &)
{
    // The HUD stays up through this second step; loginSuccess or loginFailed takes it down.
    loginManager_->ZQLoginWithHandle(kit::guard(this, [this](const QVariant &data, const kit::Error &error) {
        if (error) loginFailed(error);
        else loginSuccess(data);
    }));
}

void ZQBiddingLoginViewController::loginPassportFailed(const kit::Error &error)
{
    hideIndicatorHUDView();
    showAlertViewWithTitle(kTitle, passportFailureText(error));
}

QString ZQBiddingLoginViewController::passportFailureText(const kit::Error &error)
{
    // Example: code 11 gives the account-safety message. An unknown code with an empty description
    // gives kLoginFailed, and with a description it shows that text.
    switch (error.code) {
    case kNoNetwork: return kNetworkFailure;
    case ZQLoginErrorEmptyUserNameAndPassword: return QStringLiteral("请输入用户名和密码!");
    case ZQLoginErrorEmptyUserName: return QStringLiteral("请输入用户名!");
    case ZQLoginErrorEmptyPassword: return QStringLiteral("请输入密码!");
    case ZQLoginErrorInvalidUser: return QStringLiteral("登录失败,该用户不存在!");
    case kSignedInElsewhere: return kLoginFailed;
    case kSecurityHold:
    case kSecurityHoldToo:
        return QStringLiteral("系统检测到您的账户存在安全隐患，请使用电脑打开Orvane首页并登录修改您的密码，才能继续使用Belvix。");
    case kWrongCaptcha: return QStringLiteral("图片验证码输入错误，请重新输入！");
    default: return error.localizedDescription.isEmpty() ? kLoginFailed : error.localizedDescription;
    }
}

void ZQBiddingLoginViewController::loginSuccess(const QVariant &data)
{
    hideIndicatorHUDView();
    // Hides the row again so a later visit starts without it.
    if (isCaptchaShown()) showCaptchaRow(false);
    // Any answer that is not a map leaves the user on this page with nothing more done.
    if (data.typeId() != QMetaType::QVariantMap) return;
    auto shell = ShellRouting::shared();
    // A true hasValidated flag routes to phone validation and skips both the root page and the
    // initial configuration.
    if (data.toMap().value(QStringLiteral("hasValidated")).toBool()) {
        shell->launchPhoneValidate();
        shell->makePhoneValidateVisible();
        return;
    }
    shell->launchRoot();
    shell->makeRootVisible();
    kit::make<ZQBidInitAppDataSource>()->initAppConfig();
}

void ZQBiddingLoginViewController::loginFailed(const kit::Error &error)
{
    hideIndicatorHUDView();
    if (error.code == kNoNetwork) {
        showAlertViewWithTitle(kTitle, kNetworkFailure);
        return;
    }
    // A true result means the standard reaction handled the error, so no alert follows.
    if (StandardErrorReaction::reactToUpdate(error)) return;
    showAlertViewWithTitle(kTitle, error.localizedDescription.isEmpty() ? kLoginFailed : error.localizedDescription);
}

void ZQBiddingLoginViewController::showAlertViewWithTitle(const QString &title, const QString &message)
{
    // One confirm button at index 0, with an empty handler.
    kit::DialogPresenter::shared()->showPopup(title, message, {kConfirm}, 0, {});
}

void ZQBiddingLoginViewController::showCaptchaRow(bool shown)
{
    passportValidCodeView_->setVisible(shown);
    // The layout pass runs at once, so the button moves in the same turn as the row appears or
    // disappears.
    loginButtonTopConstraint_->setConstant(shown ? loginStyle::gapWithCaptcha : loginStyle::gapWithoutCaptcha);
    kit::layoutIfNeeded(view());
}

// --- keyboard ---

void ZQBiddingLoginViewController::keyboardWillShow(double duration)
{
    // Shifts only from the resting position; didShow then sets the flag.
    if (isKeyboardShown_) return;
    shiftView(loginStyle::keyboardShift, 0, duration);
}

void ZQBiddingLoginViewController::keyboardWillHide(double duration)
{
    // Restores only when the view was shifted, putting the view back at y 0 and the logo back to
    // full alpha.
    if (!isKeyboardShown_) return;
    shiftView(0, 1, duration);
}

// y is the view's new top in its parent and alpha is applied to the logo and the name. Both change
// inside one animation of the keyboard's duration.
void ZQBiddingLoginViewController::shiftView(double y, double alpha, double duration)
{
    QWidget *v = viewIfLoaded();
    if (!v) return;
    // The view grows by what it moves up, so that the page still covers the window down to its
    // bottom edge: what lies beneath (the guide) never shows.
    const QWidget *container = v->parentWidget();
    kit::Animation::animate(duration, [&] {
        QRect frame = kit::ui::frame(v);
        // Example: a container 800 high and y of -150 give a frame from -150 with height 950, so
        // the bottom stays at 800. Hiding gives y 0 and height 800. Without a parent, the current
        // bottom edge is kept.
        const int bottom = container ? container->height() : frame.top() + frame.height();
        frame.setRect(frame.left(), int(y), frame.width(), bottom - int(y));
        kit::ui::setFrame(v, frame);
        kit::ui::setAlpha(logoImageView_, alpha);
        kit::ui::setAlpha(appNameLabel_, alpha);
    });
}
