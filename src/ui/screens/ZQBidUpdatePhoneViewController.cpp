/*
 * Phone-change screen built on PhoneFormPage. It shows the currently bound number, read from the
 * current user of the settings manager's user history, next to fields for the new number and the
 * SMS code. The code is sent to the current number. Submitting requires a new number different
 * from the current one and passes the code and number checks, then asks for confirmation before
 * the change request goes out. A successful answer informs the weak update delegate, shows "更改成功"
 * and pops the page. Back asks for confirmation only after an edit. The message banner moves the
 * form panel through one stored top constraint.
 */
#include "ui/screens/ZQBidUpdatePhoneViewController.h"

#include "ui/banner/ZQBiddingMessageBar.h"
#include "ui/screens/PhoneFormSupport.h"
#include "ui/statistics/UsageEventRecord.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/log/ZQLogEventManager.h"
#include "foundation/network/OVNetworkTag.h"
#include "foundation/network/ZQBidUpdatePhoneDataSource.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/core/Guard.h"
#include "kit/core/Registry.h"
#include "kit/system/Reporters.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/ReadableColumn.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"

namespace {

namespace updatePhoneStyle {
const QColor background = kit::rgb(248, 249, 250);
const QColor line = kit::rgb(223, 223, 223);
const QColor caption = kit::rgb(51, 51, 51);
const QColor boundPhone = kit::rgb(128, 128, 128);
constexpr double topOffset = 20;
// Panel top while the banner shows, against topOffset without it.
constexpr double topOffsetWithBanner = 65;
constexpr double bannerSlide = 0.2;
constexpr double rowHeight = 50;
constexpr double lineHeight = 0.5;
constexpr double margin = 15;
constexpr double captionWidth = 78;
constexpr double textSize = 15;
constexpr double getCodeWidth = 104;
constexpr double verticalLineHeight = 28;
constexpr double verticalLineGap = 10;
constexpr double postTop = 30;
constexpr double postHeight = 44;
constexpr double borderWidth = 0.5;
} // namespace updatePhoneStyle

const QString kUpdatePhoneTitle = QStringLiteral("提示");
const QString kUpdatePhoneConfirm = QStringLiteral("确定");
const QString kCancel = QStringLiteral("取消");
const QString kUpdatePhoneGetCodeEvent = QStringLiteral("ZQBidUPGetCheckCodeBtn");
const QString kUpdatePhoneSubmitEvent = QStringLiteral("ZQBidUPSubmitBtn");
constexpr qint64 kUpdatePhoneGetCodeEventType = 29;
constexpr qint64 kUpdatePhoneSubmitEventType = 30;

} // namespace

ZQBidUpdatePhoneViewController::ZQBidUpdatePhoneViewController() = default;
ZQBidUpdatePhoneViewController::~ZQBidUpdatePhoneViewController() = default;

void ZQBidUpdatePhoneViewController::viewDidLoad()
{
    // Base setup first; the subclass's own views come after.
    PhoneFormPage::viewDidLoad();
    view()->setObjectName(QStringLiteral("ZQBidUpdatePhoneViewController"));
    setTitle(QStringLiteral("更改手机绑定"));
    buildViews();
    // buildViews() must run first: it creates the four widgets installForm() dereferences.
    installForm(phoneNumTextField_, validateCodeTextField_, getValidateButton_, postButton_);
    initView();
    // Both buttons reach their actions through touchUpInside, as does the return key through
    // textFieldShouldReturn().
    connect(getValidateButton_, &kit::Control::touchUpInside, this, &ZQBidUpdatePhoneViewController::validateCodeRequest);
    connect(postButton_, &kit::Control::touchUpInside, this, &ZQBidUpdatePhoneViewController::post);
}

void ZQBidUpdatePhoneViewController::buildViews()
{
    kit::View *root = pageView();
    auto named = [](QWidget *w, const QString &name) { w->setObjectName(name); };

    // In a wide window the form keeps to a column of readable width, centred.
    kit::View *column = kit::makeReadableColumn(root);

    mainPhoneView_ = new kit::View;
    named(mainPhoneView_, QStringLiteral("mainPhoneView"));
    mainPhoneView_->setBackgroundColor(Qt::white);
    root->addSubview(mainPhoneView_);
    // The first returned constraint is kept as mainViewTopOffset_; moveMainView() switches its
    // constant between topOffset and topOffsetWithBanner.
    mainViewTopOffset_ = kit::makeConstraints(mainPhoneView_, [&](kit::ConstraintMaker &make) {
                             make.top().equalTo(root).offset(updatePhoneStyle::topOffset);
                             make.left().right().equalTo(column);
                             // Three rows of 50, so the panel is 150 high.
                             make.height().equalTo(3 * updatePhoneStyle::rowHeight);
                         }).first();

    // Three rows under one another, each with its caption; separator lines above, between and
    // below them.
    const QStringList captions = {QStringLiteral("当前号码"), QStringLiteral("新手机号"), QStringLiteral("验证码")};
    QList<kit::View *> rows;
    // Rows sit at offsets 0, 50 and 100; index 0 is the current number, 1 the new number, 2 the
    // code.
    for (int i = 0; i < captions.size(); ++i) {
        auto *row = new kit::View;
        mainPhoneView_->addSubview(row);
        kit::makeConstraints(row, [&](kit::ConstraintMaker &make) {
            make.top().equalTo(mainPhoneView_).offset(i * updatePhoneStyle::rowHeight);
            make.left().right().equalTo(mainPhoneView_);
            make.height().equalTo(updatePhoneStyle::rowHeight);
        });
        auto *caption = new kit::Label(captions[i]);
        caption->setFontSize(updatePhoneStyle::textSize);
        caption->setTextColor(updatePhoneStyle::caption);
        row->addSubview(caption);
        kit::makeConstraints(caption, [&](kit::ConstraintMaker &make) {
            make.left().equalTo(row).offset(updatePhoneStyle::margin);
            make.centerY().equalTo(row);
            make.width().equalTo(updatePhoneStyle::captionWidth);
        });
        rows << row;
    }
    const char *lineNames[] = {"firstLine", "secondLine", "thirdLine", "forthLine"};
    for (int i = 0; i < 4; ++i) {
        auto *line = new kit::View;
        named(line, QLatin1String(lineNames[i]));
        line->setBackgroundColor(updatePhoneStyle::line);
        mainPhoneView_->addSubview(line);
        const bool inner = i == 1 || i == 2;
        kit::makeConstraints(line, [&](kit::ConstraintMaker &make) {
            // Each line lies at its row's top; the last one a line's height above the bottom, so that
            // it rounds into the panel.
            if (i == 3) make.bottom().equalTo(mainPhoneView_).offset(-updatePhoneStyle::lineHeight);
            else make.top().equalTo(mainPhoneView_).offset(i * updatePhoneStyle::rowHeight);
            make.left().equalTo(mainPhoneView_).offset(inner ? updatePhoneStyle::margin : 0);
            make.right().equalTo(mainPhoneView_);
        });
        lines_ << line;
    }

    // Values start 15 + 78 = 93 from the row's left, just past the caption.
    auto valueLeft = [&](kit::ConstraintMaker &make, kit::View *row) {
        make.left().equalTo(row).offset(updatePhoneStyle::margin + updatePhoneStyle::captionWidth);
        make.top().bottom().equalTo(row);
    };
    oldPhoneLabel_ = new kit::Label;
    named(oldPhoneLabel_, QStringLiteral("oldPhoneLabel"));
    oldPhoneLabel_->setFontSize(updatePhoneStyle::textSize);
    oldPhoneLabel_->setTextColor(updatePhoneStyle::boundPhone);
    rows[0]->addSubview(oldPhoneLabel_);
    kit::makeConstraints(oldPhoneLabel_, [&](kit::ConstraintMaker &make) {
        valueLeft(make, rows[0]);
        make.right().equalTo(rows[0]).offset(-updatePhoneStyle::margin);
    });
    phoneNumTextField_ = new kit::TextField;
    named(phoneNumTextField_, QStringLiteral("phoneNumTextField"));
    phoneNumTextField_->setPlaceholder(QStringLiteral("请输入新的手机号码"));
    phoneNumTextField_->setFontSize(updatePhoneStyle::textSize);
    rows[1]->addSubview(phoneNumTextField_);
    kit::makeConstraints(phoneNumTextField_, [&](kit::ConstraintMaker &make) {
        valueLeft(make, rows[1]);
        make.right().equalTo(rows[1]).offset(-updatePhoneStyle::margin);
    });
    getValidateButton_ = makeGetCodeButton();
    rows[2]->addSubview(getValidateButton_);
    // The get-code button fills the code row's right 104 points at full row height.
    kit::makeConstraints(getValidateButton_, [&](kit::ConstraintMaker &make) {
        make.right().top().bottom().equalTo(rows[2]);
        make.width().equalTo(updatePhoneStyle::getCodeWidth);
    });
    virticalLineView_ = new kit::View;
    named(virticalLineView_, QStringLiteral("virticalLineView"));
    virticalLineView_->setBorder(updatePhoneStyle::borderWidth, updatePhoneStyle::line);
    rows[2]->addSubview(virticalLineView_);
    // The 1-wide, 28-high divider's right edge sits on the button's left edge.
    kit::makeConstraints(virticalLineView_, [&](kit::ConstraintMaker &make) {
        make.right().equalTo(kit::leftOf(getValidateButton_));
        make.centerY().equalTo(rows[2]);
        make.width().equalTo(1);
        make.height().equalTo(updatePhoneStyle::verticalLineHeight);
    });
    validateCodeTextField_ = new kit::TextField;
    named(validateCodeTextField_, QStringLiteral("validateCodeTextField"));
    validateCodeTextField_->setPlaceholder(QStringLiteral("请输入短信验证码"));
    validateCodeTextField_->setFontSize(updatePhoneStyle::textSize);
    rows[2]->addSubview(validateCodeTextField_);
    kit::makeConstraints(validateCodeTextField_, [&](kit::ConstraintMaker &make) {
        valueLeft(make, rows[2]);
        // The code field stops 10 short of the divider, so typing never runs under the button.
        make.right().equalTo(kit::leftOf(virticalLineView_)).offset(-updatePhoneStyle::verticalLineGap);
    });

    postButton_ = makeSubmitButton(QStringLiteral("确认更改"));
    root->addSubview(postButton_);
    // 30 below the panel, inset 15 within the column, 44 high.
    kit::makeConstraints(postButton_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(mainPhoneView_)).offset(updatePhoneStyle::postTop);
        make.left().equalTo(column).offset(updatePhoneStyle::margin);
        make.right().equalTo(column).offset(-updatePhoneStyle::margin);
        make.height().equalTo(updatePhoneStyle::postHeight);
    });
}

void ZQBidUpdatePhoneViewController::initView()
{
    pageView()->setBackgroundColor(updatePhoneStyle::background);
    // Cleared before the field signals are connected; only edits from here on count.
    textFieldHasChanged_ = false;
    for (kit::TextField *field : {phoneNumTextField_.data(), validateCodeTextField_.data()})
        connect(field, &kit::TextField::editingChanged, this, &ZQBidUpdatePhoneViewController::textFieldDidChange);
    for (const QPointer<kit::View> &line : lines_)
        kit::makeConstraints(line, [&](kit::ConstraintMaker &make) { make.height().equalTo(updatePhoneStyle::lineHeight); });
    const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
    const auto user = history ? history->currentUser() : nullptr;
    // Without a history or a current user the label stays empty.
    oldPhoneLabel_->setText(user ? user->userPhoneNumber() : QString());
}

void ZQBidUpdatePhoneViewController::viewWillAppear(bool animated)
{
    PhoneFormPage::viewWillAppear(animated);
    OVCommonTools::setStatusBarHidden(false);
    OVCommonTools::setStatusBarStyle(0);
    // The back button goes through goBack(), so an edited form asks before leaving.
    navigationItem()->setLeftItem(ZQBiddingTools::createCommonBackButton(kit::guard(this, [this] { goBack(); })));
}

void ZQBidUpdatePhoneViewController::pop()
{
    // Outside a navigation controller nothing happens.
    if (kit::NavigationController *nav = navigationController()) nav->popPage(true);
}

// --- actions ---

void ZQBidUpdatePhoneViewController::goBack()
{
    // Nothing typed since the page loaded: leave without asking.
    if (!textFieldHasChanged_) {
        pop();
        return;
    }
    // Cleared before the dialog: after "取消" a second back leaves without asking unless the fields
    // change again.
    textFieldHasChanged_ = false;
    kit::DialogPresenter::shared()->showPopup(kUpdatePhoneTitle, QStringLiteral("确认要取消更改手机绑定吗？"), {kCancel, kUpdatePhoneConfirm}, 1,
                                              kit::guard(this, [this](int button) {
                                                  // Index 1 is "确定"; "取消" (index 0) keeps the page.
                                                  if (button == 1) pop();
                                              }));
}

void ZQBidUpdatePhoneViewController::textFieldDidChange() { textFieldHasChanged_ = true; }

void ZQBidUpdatePhoneViewController::validateCodeRequest()
{
    ZQLogEventManager::trackLogEventWithEventType(kUpdatePhoneGetCodeEventType, UsageEventRecord::withUser(QStringLiteral("325")));
    kit::Reporters::shared()->event(kUpdatePhoneGetCodeEvent, kUpdatePhoneGetCodeEvent);
    // The code goes to the number currently bound, as shown in the label, not to the new number.
    sendCodeTo(oldPhoneLabel_->text());
}

void ZQBidUpdatePhoneViewController::post()
{
    ZQLogEventManager::trackLogEventWithEventType(kUpdatePhoneSubmitEventType, UsageEventRecord::withUser(QStringLiteral("326")));
    kit::Reporters::shared()->event(kUpdatePhoneSubmitEvent, kUpdatePhoneSubmitEvent);
    for (kit::TextField *field : {validateCodeTextField_.data(), phoneNumTextField_.data()})
        if (field->isFirstResponder()) field->resignFirstResponder();
    const QString current = oldPhoneLabel_->text();
    const QString newPhone = phoneNumTextField_->text();
    // Compared before any pattern check, so an empty field against an empty label also gets
    // "请填写另外一个手机号！".
    if (current == newPhone) {
        kit::DialogPresenter::shared()->showPopup(kUpdatePhoneTitle, QStringLiteral("请填写另外一个手机号！"), {kUpdatePhoneConfirm}, 0, {});
        return;
    }
    // A failed check has already shown its overlay; nothing is sent.
    if (!validateCodeThenPhone(validateCodeTextField_->text(), newPhone)) return;
    kit::DialogPresenter::shared()->showPopup(
        QStringLiteral("确定将绑定号码修改为："), newPhone, {kCancel, kUpdatePhoneConfirm}, 1, kit::guard(this, [this](int button) {
            if (button != 1) return;
            // As the fields hold them when the merchant confirms.
            sendChange(phoneNumTextField_->text(), oldPhoneLabel_->text(), validateCodeTextField_->text());
        }));
}

void ZQBidUpdatePhoneViewController::sendChange(const QString &newPhone, const QString &currentPhone, const QString &code)
{
    // One change at a time: a confirmation while it is on its way sends nothing more.
    if (updatePhoneDataSource_ && updatePhoneDataSource_->isExecuting()) return;
    // Spinner while the change is on its way; it also hides itself after kOverlaySeconds, and the
    // answer's overlay replaces it.
    PhoneFormSupport::showCustomHudViewWithMode(view(), PhoneFormSupport::ProgressMode, QStringLiteral("正在提交"));
    // Like the code request, the change request holds this page weakly.
    updatePhoneDataSource_ = kit::make<ZQBidUpdatePhoneDataSource>(asDelegate());
    updatePhoneDataSource_->postWithNewPhone(newPhone, currentPhone, code);
}

// --- answers ---

void ZQBidUpdatePhoneViewController::answerReceived(OVDataSource *dataSource)
{
    // Any other tag reaching this page is ignored.
    if (dataSource->networkTag() == EZQNetworkUpdatePhoneTag) EZQNetworkUpdatePhoneTagHandler(dataSource);
}

void ZQBidUpdatePhoneViewController::EZQNetworkUpdatePhoneTagHandler(OVDataSource *dataSource)
{
    // A refusal leaves the page open with its fields, so the merchant can correct and resubmit.
    if (showRefusal(dataSource->data(), QStringLiteral("更改失败，请重新提交！"))) return;
    // Read at answer time, not from the request; the confirmation callback sent the field's text
    // as it stood then.
    const QString newPhone = phoneNumTextField_->text();
    // The user record keeps its number: it takes the one the next initial configuration
    // reports. The page that opened this one shows the new number meanwhile.
    if (ZQBidUpdatePhoneDelegate *delegate = updatePhoneDelegate_.get()) delegate->updateSuccessWithNewPhone(newPhone);
    // On the navigation controller's view, which stays on screen while this page leaves.
    kit::NavigationController *nav = navigationController();
    PhoneFormSupport::showCustomHudViewWithMode(nav ? nav->view() : view(), PhoneFormSupport::ImageMode,
                                                QStringLiteral("更改成功"), PhoneFormSupport::kRightImage);
    // The page leaves right after the overlay is shown on the navigation view.
    pop();
}

// --- banner ---

void ZQBidUpdatePhoneViewController::showMessageBar(const std::shared_ptr<ZQMessageBarModel> &)
{
    QWidget *v = viewIfLoaded();
    // Only when a banner is wanted and the view is loaded, embedded rather than a top-level
    // window, and visible; otherwise the layout stays as it is.
    if (!needShowMesageBar() || !v || v->window() == v || !v->isVisible()) return;
    // Panel to 65 from the top; the bar's bottom sits ZQBiddingMessageBar::kHeight below the
    // view's top.
    moveMainView(updatePhoneStyle::topOffsetWithBanner, ZQBiddingMessageBar::kHeight);
}

void ZQBidUpdatePhoneViewController::hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &)
{
    if (!viewIfLoaded()) return;
    // Back to the resting 20, with the bar's bottom at the view's top.
    moveMainView(updatePhoneStyle::topOffset, 0);
}

void ZQBidUpdatePhoneViewController::moveMainView(double top, double barBottom)
{
    QWidget *v = view();
    // The constant changes at once, and animateLayout() then slides the views to it over
    // bannerSlide.
    mainViewTopOffset_->setConstant(top);
    if (ZQBiddingMessageBar *bar = messageBar())
        kit::updateConstraints(bar, [&](kit::ConstraintMaker &make) { make.bottom().equalTo(kit::topOf(v)).offset(barBottom); });
    kit::animateLayout(v, updatePhoneStyle::bannerSlide);
}
