/*
 * Builds one my-orders tab page on the list page base: its table, its list source from the tab's
 * factory, the empty view, the header and footer titles, a first load, and the detail on a row
 * tap. The overrides initTableView, initTableViewSource and createAttachmentObject hand the base
 * its table, source and placeholders. viewDidLoad sets firstLoad_, which the first viewWillAppear
 * clears as it starts a refresh without a drag. A tap finds the row's order model through the
 * installed source and pushes a detail page made from a context holding that order's id and the
 * tab's state.
 */
#include "myorders/pages/OrderTabPage.h"

#include "myorders/rows/ZQOrderModel.h"

#include "detail/pages/DetailTypes.h"

#include "ui/empty/ZQEmptyActionIndicatorView.h"
#include "ui/pages/PageFactory.h"
#include "ui/table/ZQBaseTableViewSource.h"

#include "foundation/storage/ZQContext.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/NotificationCenter.h"
#include "kit/ui/Style.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/table/TableView.h"
#include "kit/ui/views/View.h"
#include "kit/ui/windows/Screen.h"

namespace {

namespace orderTabStyle {
// Used for both the table and the page view, so the area outside the rows has the same grey.
const QColor background = kit::rgb(246, 247, 249);
constexpr double emptyCentreAbove = 80; // the empty views' centre above the middle of the screen
} // namespace orderTabStyle

const QString kOrderTabEmptyIcon = QStringLiteral("grabresult_icon");
const QString kOrderTabEmptyButton = QStringLiteral("查看可抢订单");
const QString kCancelOrderNotification = QStringLiteral("cancelOrderStatusChanged");

} // namespace

OrderTabPage::OrderTabPage(Tab tab) : tab_(std::move(tab)) {}

OrderTabPage::~OrderTabPage() = default;

void OrderTabPage::initTableView()
{
    auto *table = new kit::TableView;
    table->setObjectName(QStringLiteral("orderTable"));
    table->setBackgroundColor(orderTabStyle::background);
    table->setSeparatorStyle(kit::SeparatorStyle::None);
    table->setShowsVerticalScrollIndicator(false);
    table->setAlwaysBounceVertical(true);
    installTableView(table);
}

void OrderTabPage::initTableViewSource()
{
    // A Tab without a factory installs no source at all.
    if (tab_.makeSource) installTableViewSource(tab_.makeSource(this));
}

void OrderTabPage::createAttachmentObject()
{
    setNeedShowMesageBar(false);
    setNeedEmptyRefresh(true);
    const QSizeF screen = kit::Screen::size();
    // The empty views sit 80 points above the screen's middle; on a 375×667 screen the centre is
    // (187.5, 253.5).
    const QPointF centre(screen.width() * 0.5, screen.height() * 0.5 - orderTabStyle::emptyCentreAbove);
    setEmptyRefreshViewPosition(centre);
    auto *empty = new ZQEmptyActionIndicatorView;
    empty->setObjectName(QStringLiteral("emptyView"));
    empty->setIcon(OVCommonTools::imageNamed(kOrderTabEmptyIcon));
    empty->setShowButton(true);
    empty->setButtonText(kOrderTabEmptyButton);
    // The button pops the whole my-orders page through backAction, not just this tab.
    empty->addTarget(this, [this] { backAction(); });
    empty->setText(tab_.emptyText);
    setEmptyIndicatorView(empty);
    setEmptyIndicatorPosition(centre);
}

void OrderTabPage::viewDidLoad()
{
    ZQListBaseViewController::viewDidLoad();
    pageView()->setBackgroundColor(orderTabStyle::background);
    configNavibar();
    configNavButton();
    setNeedHeader(true);
    setNeedFooter(true);
    setNeedShowMesageBar(false);
    refreshHeader()->setTitle(QStringLiteral("下拉更新订单状态"), kit::RefreshState::Idle);
    refreshHeader()->setTitle(QStringLiteral("松开立即更新状态"), kit::RefreshState::Pulling);
    refreshHeader()->setTitle(QStringLiteral("更新订单状态中..."), kit::RefreshState::Refreshing);
    refreshFooter()->setTitle(QStringLiteral("点击或上拉加载更多"), kit::RefreshState::Idle);
    refreshFooter()->setTitle(QStringLiteral("正在加载更多订单..."), kit::RefreshState::Refreshing);
    refreshFooter()->setTitle(QStringLiteral("已经全部加载完毕"), kit::RefreshState::NoMoreData);
    // Set here and cleared by the first viewWillAppear, so only the first appearance loads; later
    // appearances keep the rows as they are.
    firstLoad_ = true;
    // Only tabs built with reloadsOnCancelOrder listen; the reload runs whether or not the tab is
    // on screen.
    if (tab_.reloadsOnCancelOrder)
        kit::NotificationCenter::defaultCenter().observe(this, kCancelOrderNotification,
                                                         [this](const kit::Notification &) { refreshOrderList(); });
}

void OrderTabPage::viewWillAppear(bool animated)
{
    ZQListBaseViewController::viewWillAppear(animated);
    // Every appearance after the first returns here without loading.
    if (!firstLoad_) return;
    firstLoad_ = false;
    refreshWithoutDrag();
}

void OrderTabPage::didSelectRow(kit::TableView *, const kit::IndexPath &indexPath)
{
    const auto source = tableViewSource();
    // A tap with no source, or on a row whose model is not a ZQOrderModel, yields null and is
    // ignored.
    const auto model = source ? std::dynamic_pointer_cast<ZQOrderModel>(source->modelAt(indexPath)) : nullptr;
    if (!model) return;
    auto context = std::make_shared<ZQContext>();
    // The state goes as text of the tab's number: the finished tab passes "3" even for rows stored
    // as 31 or 32.
    context->setContextDic({{ZQDetailContextKey::orderId, model->orderId()},
                            {ZQDetailContextKey::orderState, QString::number(tab_.orderState)}});
    const auto detail = PageFactory::createDetail(ZQDetailTypeOrder, context);
    // The tab lies in the my-orders page, whose navigation controller takes the detail.
    kit::NavigationController *nav = navigationController();
    // With no detail page made or no navigation controller, nothing is pushed.
    if (detail && nav) nav->pushPage(detail, true);
}

void OrderTabPage::backAction()
{
    if (kit::NavigationController *nav = navigationController()) nav->popPage(true);
}

// The same load as a pulled header, started without a drag.
void OrderTabPage::refreshOrderList() { refreshWithoutDrag(); }
