/*
 * Builds the settings page: a fixed, non-scrolling three-row table over a centred phone picture.
 * The controller is the table's data source and delegate, and also the phone-change page's
 * delegate. cellForRow reads currentPhone_ and the photo library's answer on each call, so every
 * change to either ends in reloadData: at view load, on appear, after a phone change and after the
 * photo dialog. The two right-hand value labels are single widgets kept in fields and moved into
 * whichever cell shows them. The message-bar callbacks move the table down under the banner and
 * back.
 */
#include "usercenter/settings/ZQBidSettingViewController.h"

#include "ui/banner/ZQBiddingMessageBar.h"
#include "ui/pages/PageFactory.h"
#include "ui/screens/ZQBidUpdatePhoneViewController.h"
#include "usercenter/RowHairline.h"
#include "usercenter/web/ServerWebView.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Guard.h"
#include "kit/core/Registry.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/table/TableViewCell.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/View.h"

namespace {
namespace settingpage {
const QColor pageGrey = kit::rgb(248, 249, 250);
const QColor labelGrey = kit::rgb(128, 128, 128);
const QString cellId = QStringLiteral("ZQSettingPage");
constexpr int rowCount = 3;
constexpr double tableTop = 20;
// With a banner shown, the table's top drops from 20 to 65.
constexpr double tableTopUnderBanner = 65;
constexpr double rowHeight = 44;
// Three rows of 44 plus 2 gives 134, the table's fixed height.
constexpr double tableHeight = rowCount * rowHeight + 2;
constexpr double titleSize = 15;
constexpr double phoneSize = 14;
const QSizeF phonePicture(76, 67);

QString photoAccessText(kit::PhotoAuthorization status)
{
    switch (status) {
    case kit::PhotoAuthorization::Authorized: return QStringLiteral("已允许");
    case kit::PhotoAuthorization::Denied: return QStringLiteral("未允许");
    case kit::PhotoAuthorization::Restricted: return QStringLiteral("受限制");
    // NotDetermined, and any value not listed, falls through to "未设置".
    case kit::PhotoAuthorization::NotDetermined: break;
    }
    return QStringLiteral("未设置");
}
} // namespace settingpage
} // namespace

ZQBidSettingViewController::ZQBidSettingViewController() = default;

ZQBidSettingViewController::~ZQBidSettingViewController() = default;

void ZQBidSettingViewController::initTableView()
{
    kit::View *root = pageView();
    table_ = new kit::TableView;
    table_->setObjectName(QStringLiteral("settingTable"));
    table_->setBackgroundColor(settingpage::pageGrey);
    table_->setSeparatorStyle(kit::SeparatorStyle::None);
    // Scrolling is off and the height is fixed at 134, so all three rows stay in view.
    table_->setScrollEnabled(false);
    table_->setRowHeight(settingpage::rowHeight);
    root->addSubview(table_);
    kit::makeConstraints(table_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(root).offset(settingpage::tableTop);
        make.left().right().equalTo(root);
        make.height().equalTo(settingpage::tableHeight);
    });
    table_->setDataSource(this);
    table_->setDelegate(this);
}

void ZQBidSettingViewController::viewDidLoad()
{
    ZQListBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("设置"));
    kit::View *root = pageView();
    root->setBackgroundColor(settingpage::pageGrey);
    auto *picture = new kit::ImageView(kit::Image::named(QStringLiteral("phone_bg")));
    root->addSubview(picture);
    kit::makeConstraints(picture, [&](kit::ConstraintMaker &make) {
        make.center().equalTo(root);
        make.size().equalTo(settingpage::phonePicture);
    });
    const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
    // A missing history or current user leaves the phone empty rather than failing.
    const auto user = history ? history->currentUser() : nullptr;
    currentPhone_ = user ? user->userPhoneNumber() : QString();
    // Reloaded so that row 0 shows the phone just read.
    if (table_) table_->reloadData();
}

void ZQBidSettingViewController::viewWillAppear(bool animated)
{
    ZQListBaseViewController::viewWillAppear(animated);
    OVCommonTools::setStatusBarHidden(false);
    OVCommonTools::setStatusBarStyle(0);
    // The photo answer may have changed in the evidence picker meanwhile.
    if (table_) table_->reloadData();
}

void ZQBidSettingViewController::updateSuccessWithNewPhone(const QString &newPhone)
{
    // The new number replaces the one read at load; nothing rereads the user afterwards.
    currentPhone_ = newPhone;
    if (table_) table_->reloadData();
}

int ZQBidSettingViewController::numberOfRows(kit::TableView *, int) { return settingpage::rowCount; }

double ZQBidSettingViewController::heightForRow(kit::TableView *, const kit::IndexPath &) { return settingpage::rowHeight; }

kit::TableViewCell *ZQBidSettingViewController::cellForRow(kit::TableView *table, const kit::IndexPath &indexPath)
{
    // One cell per row (two rows that never scroll), built once: its lines and label stay.
    const QString identifier = settingpage::cellId + QString::number(indexPath.row);
    kit::TableViewCell *cell = table->dequeueReusableCell(identifier);
    const bool made = !cell;
    if (!cell) {
        cell = new kit::TableViewCell;
        cell->setReuseIdentifier(identifier);
        cell->setBackgroundColor(Qt::white);
    }
    // Accessory, selection style and font are set on every call, for new and reused cells alike.
    cell->setAccessory(kit::CellAccessory::DisclosureIndicator);
    cell->setSelectionStyle(kit::CellSelectionStyle::Default);
    cell->textLabel()->setFontSize(settingpage::titleSize);
    QWidget *content = cell->contentView();
    if (indexPath.row == 0) {
        if (made) {
            addRowHairline(cell, RowHairline::Top);
            addRowHairline(cell, RowHairline::Bottom);
        }
        valueLabel(currentPhoneLabel_, content, QStringLiteral("currentPhoneLabel"),
                   OVCommonTools::isEmptyString(currentPhone_) ? QString() : QStringLiteral("已绑定%1").arg(currentPhone_));
        cell->textLabel()->setText(QStringLiteral("更改手机绑定"));
    } else if (indexPath.row == 1) {
        if (made) addRowHairline(cell, RowHairline::Bottom);
        cell->textLabel()->setText(QStringLiteral("自定义接单设置"));
    } else {
        if (made) addRowHairline(cell, RowHairline::Bottom);
        valueLabel(photoAccessLabel_, content, QStringLiteral("photoAccessLabel"),
                   settingpage::photoAccessText(kit::PhotoLibrary::shared()->authorizationStatus()));
        cell->textLabel()->setText(QStringLiteral("照片访问"));
    }
    return cell;
}

kit::Label *ZQBidSettingViewController::valueLabel(QPointer<kit::Label> &label, QWidget *content, const QString &name,
                                                   const QString &text)
{
    // Made once per field and kept across reloads.
    if (!label) {
        label = new kit::Label;
        label->setObjectName(name);
        label->setTextColor(settingpage::labelGrey);
        label->setFontSize(settingpage::phoneSize);
    }
    // A cell dequeued again still has the label as a child and skips this step. Only a different
    // content view gets the label reparented, shown (Qt hides a widget when it is reparented) and
    // constrained to the right edge, centred vertically.
    if (label->parentWidget() != content) {
        label->setParent(content);
        label->show();
        kit::remakeConstraints(label, [&](kit::ConstraintMaker &make) {
            make.right().equalTo(content);
            make.centerY().equalTo(content);
        });
    }
    label->setText(text);
    return label;
}

void ZQBidSettingViewController::changePhotoAccess()
{
    auto library = kit::PhotoLibrary::shared();
    // A restricted library returns without the dialog, so the row stays "受限制".
    if (library->authorizationStatus() == kit::PhotoAuthorization::Restricted) return;
    kit::DialogPresenter::shared()->showPopup(
        QStringLiteral("照片访问"), QStringLiteral("选择退单证据图片时，Belvix需要读取您图片文件夹中的图片。是否允许？"),
        {QStringLiteral("不允许"), QStringLiteral("允许")}, 1, kit::guard(this, [this](int button) {
            // Button 1 is "允许"; "不允许" records Denied rather than leaving the status undetermined.
            kit::PhotoLibrary::shared()->setAuthorizationStatus(button == 1 ? kit::PhotoAuthorization::Authorized
                                                                             : kit::PhotoAuthorization::Denied);
            if (table_) table_->reloadData();
        }));
}

void ZQBidSettingViewController::didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath)
{
    // Deselected first, so the highlight clears before any push or dialog.
    table->deselectRow(indexPath, true);
    kit::NavigationController *nav = navigationController();
    // Without a navigation controller, a tap does nothing beyond deselecting.
    if (!nav) return;
    if (indexPath.row == 0) {
        auto change = kit::make<ZQBidUpdatePhoneViewController>();
        // The phone page reports back through updateSuccessWithNewPhone.
        change->setUpdatePhoneDelegate(this);
        nav->pushPage(change, true);
    } else if (indexPath.row == 1) {
        // The page is made by name; a null result pushes nothing.
        if (auto condition = PageFactory::create(QStringLiteral("ZQBidConditionSettingViewController")))
            nav->pushPage(condition, true);
    } else if (indexPath.row == 2) {
        changePhotoAccess();
    }
}

void ZQBidSettingViewController::showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model)
{
    ZQListBaseViewController::showMessageBar(model);
    if (!needShowMesageBar() || !ServerWebView::isOnScreen(this)) return;
    // Moved to 65 from the top, with the banner's height passed alongside.
    moveUnderMessageBar(table_, settingpage::tableTopUnderBanner, ZQBiddingMessageBar::kHeight);
}

void ZQBidSettingViewController::hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model)
{
    ZQListBaseViewController::hideMessageBar(model);
    if (!isViewLoaded()) return;
    // Back to 20, with zero for the banner.
    moveUnderMessageBar(table_, settingpage::tableTop, 0);
}
