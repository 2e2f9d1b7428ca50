/*
 * Runs the notice list page: it builds the table, its source and the empty state, sets the refresh
 * texts, and reacts to row taps and push messages. viewDidLoad marks system notices read, starts
 * the first load, and subscribes to "userReceiveNewSystemMessage". It also trims the stored system
 * message history to its newest entry when it holds two or more. A tapped row opens a page made by
 * class name through PageFactory: the text page when the notice's url is empty, the web page
 * otherwise. Countdown and detain push messages close this page.
 */
#include "messages/notices/ZQBidSystemInfoViewController.h"

#include "messages/MessageCounters.h"
#include "messages/notices/ZQBidSystemInfoModel.h"
#include "messages/notices/ZQBidSystemInfoTableViewSource.h"

#include "ui/empty/ZQEmptyActionIndicatorView.h"
#include "ui/pages/PageFactory.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/storage/ZQContext.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Guard.h"
#include "kit/core/Registry.h"
#include "kit/ui/Style.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/views/View.h"
#include "kit/ui/windows/Screen.h"

namespace {
namespace noticelist {
// The same colour is set on the table and on the page view.
const QColor background = kit::rgb(246, 247, 249);
} // namespace noticelist
} // namespace

ZQBidSystemInfoViewController::ZQBidSystemInfoViewController() = default;
ZQBidSystemInfoViewController::~ZQBidSystemInfoViewController() = default;

void ZQBidSystemInfoViewController::initTableView()
{
    auto *table = new kit::TableView;
    table->setBackgroundColor(noticelist::background);
    table->setSeparatorStyle(kit::SeparatorStyle::None);
    installTableView(table);
}

void ZQBidSystemInfoViewController::initTableViewSource()
{
    installTableViewSource(kit::make<ZQBidSystemInfoTableViewSource>(this));
}

void ZQBidSystemInfoViewController::createAttachmentObject()
{
    // Both views are centred horizontally, with the refresh view 80 and the indicator 20 above the
    // vertical centre; on a 375×667 screen that is (187.5, 253.5) and (187.5, 313.5).
    const QSizeF screen = kit::Screen::size();
    setNeedEmptyRefresh(true);
    setEmptyRefreshViewPosition({screen.width() / 2, screen.height() / 2 - 80});
    auto *empty = new ZQEmptyActionIndicatorView;
    empty->setIcon(OVCommonTools::imageNamed(QStringLiteral("systeminfo_icon")));
    empty->setShowButton(false);
    empty->setText(QStringLiteral("还没有通知哦~"));
    setEmptyIndicatorView(empty);
    setEmptyIndicatorPosition({screen.width() / 2, screen.height() / 2 - 20});
}

void ZQBidSystemInfoViewController::viewDidLoad()
{
    ZQListBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("通知资讯"));
    if (kit::View *v = pageView()) v->setBackgroundColor(noticelist::background);
    // Header and footer are switched on before their titles are set through refreshHeader() and
    // refreshFooter().
    setNeedHeader(true);
    setNeedFooter(true);
    refreshHeader()->setTitle(QStringLiteral("下拉刷新"), kit::RefreshState::Idle);
    refreshHeader()->setTitle(QStringLiteral("松开刷新通知资讯"), kit::RefreshState::Pulling);
    refreshHeader()->setTitle(QStringLiteral("正在刷新通知资讯..."), kit::RefreshState::Refreshing);
    refreshFooter()->setTitle(QStringLiteral("点击或上拉加载更多"), kit::RefreshState::Idle);
    refreshFooter()->setTitle(QStringLiteral("正在加载更多通知..."), kit::RefreshState::Refreshing);
    refreshFooter()->setTitle(QStringLiteral("已经全部加载完毕"), kit::RefreshState::NoMoreData);
    // Notices count as read as soon as the page opens; userReceiveNewSystemMessage does the same
    // for ones arriving later.
    MessageCounters::markRead(ZQPushTypeSystem);
    refreshWithoutDrag();
    // The observation is kept in newMessageObservation_ for the page's life, and its handler is
    // wrapped by kit::guard with this page.
    newMessageObservation_ = OVCommonTools::addNotificationObsever(
        kit::guard(this, [this](const kit::Notification &) { userReceiveNewSystemMessage(); }),
        QStringLiteral("userReceiveNewSystemMessage"));
    if (const auto history = ZQBiddingSettingManager::sharedManager()->messageHistory()) {
        // A missing history list counts as empty. With three stored messages only the newest
        // remains; with one, nothing is removed.
        if (history->getMessageHistory(ZQPushTypeSystem).value_or(QVariantList()).size() >= 2)
            history->removeMessagesWithoutLatestOne(ZQPushTypeSystem);
    }
}

void ZQBidSystemInfoViewController::viewWillAppear(bool animated)
{
    ZQListBaseViewController::viewWillAppear(animated);
    OVCommonTools::setStatusBarHidden(false);
    OVCommonTools::setStatusBarStyle(0);
}

void ZQBidSystemInfoViewController::userReceiveNewSystemMessage()
{
    // The list is refreshed first, then the counter is cleared, so the notice that just arrived is
    // counted as read.
    dragToRefresh();
    MessageCounters::markRead(ZQPushTypeSystem);
}

void ZQBidSystemInfoViewController::didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    const auto source = tableViewSource();
    // Without a source, a navigation controller, or a row model of this type, the tap only
    // deselects the row.
    const auto model = source ? std::dynamic_pointer_cast<ZQBidSystemInfoModel>(source->modelAt(indexPath)) : nullptr;
    kit::NavigationController *nav = navigationController();
    if (!model || !nav) return;
    // The detail pages are made by class name; the context carries what their initialisers
    // take: the text page the notice ("sysModel") and its title ("textTitle"), the web page the
    // link ("requestUrl") and its title ("h5title").
    auto context = std::make_shared<ZQContext>();
    // An empty url means a text notice. The text page gets the notice's dictionary under
    // "sysModel", not the model object.
    const bool text = OVCommonTools::isEmptyString(model->url());
    if (text)
        context->setContextDic({{QStringLiteral("sysModel"), model->dic()}, {QStringLiteral("textTitle"), model->kindText()}});
    else
        context->setContextDic({{QStringLiteral("requestUrl"), model->url()}, {QStringLiteral("h5title"), model->kindText()}});
    // If PageFactory gives no page for the name, nothing is pushed.
    if (auto page = PageFactory::create(text ? QStringLiteral("ZQBidTextDetailViewController") : QStringLiteral("ZQBidH5ViewController"),
                                        context))
        nav->pushPage(page, true);
}

qint64 ZQBidSystemInfoViewController::supportMessageBarType() const
{
    const qint64 service = ZQMessageContentNetwork | ZQMessageContentDetain | ZQMessageContentCountDown;
    // In rest mode new-bid bars are accepted as well; otherwise only network, detain and countdown
    // bars are.
    return MessageCounters::isRestMode() ? service | ZQMessageContentNewBid : service;
}

bool ZQBidSystemInfoViewController::handlePushMessageModel(const std::shared_ptr<ZQMessageBarModel> &model)
{
    // A null model gives type 0, which matches none of the cases below, so the result is false.
    const qint64 type = model ? model->contentType() : 0;
    // Countdown and detain messages close this page and are reported as handled.
    if (type == ZQMessageContentCountDown || type == ZQMessageContentDetain) {
        if (kit::NavigationController *nav = navigationController()) nav->popPage(true);
        return true;
    }
    // A system message is reported as handled with no action here. Every other type gives false.
    return type == ZQMessageContentSystem;
}
