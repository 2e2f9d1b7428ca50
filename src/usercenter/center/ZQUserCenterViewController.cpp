/*
 * Runs the user-center side menu page: a white header with the photo and company name above a
 * fixed-height table that does not scroll, and a logout button at the bottom left. The table
 * source made in initTableViewSource also runs the balance request and reports back to this page.
 * Refreshes start silently at setup and on the slide-open notification, or with an overlay from
 * the balance row and the cell's refresh button; isRefreshBalanceHUDShow_ marks the overlay case,
 * so only that case reports success or failure. Message-count notifications rebuild the rows, row
 * taps route through ShellRouting, and logout asks first, then calls the server and goes back to
 * sign-in at once.
 */
#include "usercenter/center/ZQUserCenterViewController.h"

#include "usercenter/center/ZQBidUserCenterTableViewSource.h"

#include "ui/pages/ShellRouting.h"
#include "ui/statistics/UsageEventRecord.h"

#include "foundation/account/StandardErrorReaction.h"
#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/account/ZQLoginManager.h"
#include "foundation/log/ZQLogEventManager.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Guard.h"
#include "kit/core/Registry.h"
#include "kit/system/Reporters.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"

namespace {
namespace usercenterpage {
constexpr double tableTop = 20;
constexpr double tableRightInset = 64;
constexpr double tableHeight = 379;
constexpr double headerHeight = 100;
constexpr double photoX = 15;
constexpr double photoY = 25;
constexpr double photoSide = 50;
constexpr double companyLeft = 75;
constexpr double companyRight = 10;
constexpr double sectionGap = 10;
constexpr qint64 balanceEventType = 12;
constexpr qint64 logoutEventType = 13;
const QString refreshingText = QStringLiteral("正在刷新余额...");
const QString balanceButtonEvent = QStringLiteral("ZQBidUCRefreshBalanceBtn");
const QString logoutButtonEvent = QStringLiteral("ZQBidUCLogoutBtn");
// The pages of the rows after the balance, by section and row.
using Open = void (ShellRouting::*)(bool);
struct RowPage {
    int section;
    int row;
    Open open;
};
const RowPage rowPages[] = {
    {0, 1, &ShellRouting::showMyWalletViewControllerWithAnimation},
    {1, 0, &ShellRouting::showSettingViewControllerWithAnimation},
    {1, 1, &ShellRouting::showMessageCenterViewControllerWithAnimation},
    {1, 2, &ShellRouting::showHelpViewControllerWithAnimation},
    {1, 3, &ShellRouting::showAboutViewControllerWithAnimation},
};
} // namespace usercenterpage
} // namespace

ZQUserCenterViewController::ZQUserCenterViewController() = default;

ZQUserCenterViewController::~ZQUserCenterViewController() = default;

ZQBidUserCenterTableViewSource *ZQUserCenterViewController::userCenterSource() const
{
    // The source is the one installed in initTableViewSource; before that the pointer is null, and
    // a static_cast of null stays null, so callers check it.
    return static_cast<ZQBidUserCenterTableViewSource *>(tableViewSource().get());
}

void ZQUserCenterViewController::initTableView()
{
    namespace c = usercenterpage;
    kit::View *v = pageView();
    // Without a page view neither the header nor the table is built, and adoptTableView is never
    // called.
    if (!v) return;
    // The photo and the company stand above the rows, in the table's first 100 points.
    kit::View *header = makeTableHeader();
    v->addSubview(header);
    auto *table = new kit::TableView;
    table->setSeparatorStyle(kit::SeparatorStyle::None);
    table->setScrollEnabled(false);
    table->setBackgroundColor(Qt::white);
    v->addSubview(table);
    kit::makeConstraints(header, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(v).offset(c::tableTop);
        make.left().equalTo(v);
        make.right().equalTo(v).offset(-c::tableRightInset);
        make.height().equalTo(c::headerHeight);
    });
    kit::makeConstraints(table, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(header));
        make.left().equalTo(v);
        make.right().equalTo(v).offset(-c::tableRightInset);
        // 379 − 100 = 279 points of table under the header, so the two together fill 379. The six
        // 44-point rows plus the 10-point section gap take 274, so the table fits without
        // scrolling.
        make.height().equalTo(c::tableHeight - c::headerHeight);
    });
    adoptTableView(table);
}

kit::View *ZQUserCenterViewController::makeTableHeader()
{
    namespace c = usercenterpage;
    auto *header = new kit::View;
    header->setBackgroundColor(Qt::white);
    auto *photo = new kit::ImageView(header);
    photo->setImage(OVCommonTools::imageNamed(QStringLiteral("userCenter_userPhoto")));
    kit::makeConstraints(photo, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(header).offset(c::photoX);
        make.top().equalTo(header).offset(c::photoY);
        make.size().equalTo(QSizeF(c::photoSide, c::photoSide));
    });
    companyLabel_ = new kit::Label(header);
    companyLabel_->setObjectName(QStringLiteral("companyLabel"));
    companyLabel_->setFontSize(18);
    // Zero lines together with word wrap lets a long company name run over as many lines as it
    // needs.
    companyLabel_->setNumberOfLines(0);
    companyLabel_->setLineBreakMode(kit::LineBreakMode::WordWrap);
    const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
    // With no user history or no current user the company label is left empty.
    const auto user = history ? history->currentUser() : nullptr;
    companyLabel_->setText(user ? user->userCompanyName() : QString());
    // The name ends inside the visible part of the menu (the header's width), whatever the
    // screen's width.
    kit::makeConstraints(companyLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(header).offset(c::companyLeft);
        make.right().lessThanOrEqualTo(header).offset(-c::companyRight);
        make.centerY().equalTo(photo);
    });
    return header;
}

void ZQUserCenterViewController::initTableViewSource()
{
    auto source = kit::make<ZQBidUserCenterTableViewSource>(this, this);
    source->setRefreshBalanceDelegate(this);
    installTableViewSource(source);
    // This first refresh is silent, because only refreshWithOverlay sets the overlay flag.
    source->refreshBalance();
}

void ZQUserCenterViewController::createAttachmentObject()
{
    setNeedShowMesageBar(false);
    auto *icon = new kit::ImageView;
    icon->setImage(OVCommonTools::imageNamed(QStringLiteral("userCenter_quit_icon")));
    logoutButton_ = new kit::Button;
    logoutButton_->setObjectName(QStringLiteral("logoutButton"));
    logoutButton_->setTitle(QStringLiteral("退出登录"));
    logoutButton_->setTitleFontSize(14);
    logoutButton_->setTitleColor(Qt::black);
    if (kit::View *v = pageView()) {
        v->addSubview(icon);
        v->addSubview(logoutButton_);
    }
    kit::makeConstraints(icon, [&](kit::ConstraintMaker &make) {
        // The icon sits 15 points from the left and 30 above the bottom; the button starts 5
        // points after it and is centred on it vertically.
        make.left().equalTo(view()).offset(15);
        make.bottom().equalTo(view()).offset(-30);
        make.size().equalTo(QSizeF(14, 12));
    });
    kit::makeConstraints(logoutButton_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(icon)).offset(5);
        make.centerY().equalTo(icon);
        make.size().equalTo(QSizeF(60, 25));
    });
    connect(logoutButton_, &kit::Control::touchUpInside, this, &ZQUserCenterViewController::quitOut);
}

void ZQUserCenterViewController::viewDidLoad()
{
    ZQBaseStaticViewController::viewDidLoad();
    if (kit::View *v = pageView()) v->setBackgroundColor(Qt::white);
    // The observations are kept in observations_ so they last as long as the page.
    observations_.push_back(OVCommonTools::addNotificationObsever(
        kit::guard(this, [this](const kit::Notification &) { startRefreshBalance(); }), QStringLiteral("slideViewShowLeftView")));
    // All three message-count notifications share the same handler.
    for (const char *name : {"userNewDetainMessageCountChanged", "userNewCountDownMessageCountChanged",
                             "userNewSystemMessageCountChanged"})
        observations_.push_back(OVCommonTools::addNotificationObsever(
            kit::guard(this, [this](const kit::Notification &) { userNewMessageCountChanged(); }), QLatin1String(name)));
    isRefreshBalanceHUDShow_ = false;
}

void ZQUserCenterViewController::startRefreshBalance()
{
    if (auto *source = userCenterSource()) source->refreshBalance();
}

void ZQUserCenterViewController::userNewMessageCountChanged()
{
    // getModelArray reads the unread total from the settings again, and the reload shows it in the
    // badge.
    if (auto *source = userCenterSource()) source->getModelArray();
    if (tableView()) tableView()->reloadData();
}

void ZQUserCenterViewController::refreshWithOverlay()
{
    // The flag is set before the request starts, so whichever finish, fail or cancel report comes
    // back knows to close this overlay.
    isRefreshBalanceHUDShow_ = true;
    showIndicatorHUDView(usercenterpage::refreshingText);
    if (auto *source = userCenterSource()) source->refreshBalance();
}

// Any cell action starts an overlay refresh; its view, tag and parameter are not used.
void ZQUserCenterViewController::ActionFromView(QWidget *, qint32, const std::any &)
{
    refreshWithOverlay();
    kit::Reporters::shared()->event(usercenterpage::balanceButtonEvent, usercenterpage::balanceButtonEvent);
}

void ZQUserCenterViewController::didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath)
{
    // The row is deselected first, so it does not stay highlighted after the tap.
    table->deselectRow(indexPath, true);
    if (indexPath.section == 0 && indexPath.row == 0) {
        ZQLogEventManager::trackLogEventWithEventType(usercenterpage::balanceEventType, UsageEventRecord::withUser(QStringLiteral("323")));
        refreshWithOverlay();
        return;
    }
    for (const usercenterpage::RowPage &page : usercenterpage::rowPages) {
        if (page.section != indexPath.section || page.row != indexPath.row) continue;
        const auto shell = ShellRouting::shared();
        (shell.get()->*page.open)(false);
        shell->resetSlider();
        shell->disableSlide();
        return;
    }
}

double ZQUserCenterViewController::heightForHeader(kit::TableView *, int section)
{
    // Only the second section gets a header, a 10-point gap between the two groups of rows.
    return section == 1 ? usercenterpage::sectionGap : 0;
}

void ZQUserCenterViewController::refreshBalanceDidFinish(ZQBidUserCenterTableViewSource *)
{
    // Only an overlay refresh closes its overlay and shows the success message; the reload below
    // runs either way, so a silent refresh still shows the new balance.
    if (isRefreshBalanceHUDShow_) {
        hideIndicatorHUDView();
        showHUDView(QStringLiteral("余额刷新成功！"));
        isRefreshBalanceHUDShow_ = false;
    }
    if (tableView()) tableView()->reloadData();
}

void ZQUserCenterViewController::refreshBalanceFailed(ZQBidUserCenterTableViewSource *, const kit::Error &error)
{
    // A silent refresh (loading, opening the menu) shows nothing, not even a sign-out.
    if (!isRefreshBalanceHUDShow_) return;
    hideIndicatorHUDView();
    isRefreshBalanceHUDShow_ = false;
    // The error goes to StandardErrorReaction with a fallback that shows a failure popup with one
    // button.
    StandardErrorReaction::react(error, [](const kit::Error &) {
        kit::DialogPresenter::shared()->showPopup(QStringLiteral("提示"), QStringLiteral("余额刷新失败！"), {QStringLiteral("好")}, -1, {});
    });
}

void ZQUserCenterViewController::refreshBalanceCancelled(ZQBidUserCenterTableViewSource *)
{
    // A cancelled overlay refresh only closes its overlay; it shows no message.
    if (!isRefreshBalanceHUDShow_) return;
    hideIndicatorHUDView();
    isRefreshBalanceHUDShow_ = false;
}

void ZQUserCenterViewController::quitOut()
{
    ZQLogEventManager::trackLogEventWithEventType(usercenterpage::logoutEventType, UsageEventRecord::withUser(QStringLiteral("324")));
    kit::Reporters::shared()->event(usercenterpage::logoutButtonEvent, usercenterpage::logoutButtonEvent);
    kit::DialogPresenter::shared()->showPopup(
        QStringLiteral("提示"), QStringLiteral("确定要退出当前账号吗？"), {QStringLiteral("取消"), QStringLiteral("确定")}, 1,
        kit::guard(this, [this](int index) {
            // Index 1 is the second button, the confirm; the cancel button or any other index does
            // nothing.
            if (index != 1) return;
            showIndicatorHUDView(QStringLiteral("退出登录..."));
            const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
            const auto user = history ? history->currentUser() : nullptr;
            loginManager_ = kit::make<ZQLoginManager>();
            // The sign-out drops this page at once; the server's logout still runs to its end,
            // so its manager lives until it answers (released on the next turn of the loop).
            auto keep = std::make_shared<std::shared_ptr<ZQLoginManager>>(loginManager_);
            // With no current user an empty user id is sent.
            loginManager_->ZQLogoutWithUserId(user ? user->userId() : QString(), [keep](const QVariant &, const kit::Error &) {
                kit::dispatchMain([keep] { keep->reset(); });
            });
            // Sign-out goes ahead at once, without waiting for the server's answer.
            logoutSuccess();
        }));
}

void ZQUserCenterViewController::logoutSuccess()
{
    hideIndicatorHUDView();
    // The overlay opened for the logout is closed before ShellRouting sends the app back to
    // sign-in.
    ShellRouting::shared()->reLogin();
}
