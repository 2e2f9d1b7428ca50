/*
 * Builds the consumption-record page on the ZQListBaseViewController hooks: a table without
 * separators on a light grey, the record list source that fills it, and an empty-state indicator
 * with an icon and text but no button. viewDidLoad sets the title, the pull-down and pull-up
 * refresh titles, and starts the first load.
 */
#include "usercenter/wallet/ZQBidConsumeRecordViewController.h"

#include "usercenter/wallet/ZQBidConsumeRecordTableViewSource.h"

#include "ui/empty/ZQEmptyActionIndicatorView.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Registry.h"
#include "kit/ui/Style.h"
#include "kit/ui/views/View.h"
#include "kit/ui/windows/Screen.h"

namespace {
namespace recordspage {
// Used for both the table and the page view behind it.
const QColor background = kit::rgb(246, 247, 249);
} // namespace recordspage
} // namespace

ZQBidConsumeRecordViewController::ZQBidConsumeRecordViewController() = default;
ZQBidConsumeRecordViewController::~ZQBidConsumeRecordViewController() = default;

void ZQBidConsumeRecordViewController::initTableView()
{
    auto *table = new kit::TableView;
    table->setBackgroundColor(recordspage::background);
    table->setSeparatorStyle(kit::SeparatorStyle::None);
    installTableView(table);
}

void ZQBidConsumeRecordViewController::initTableViewSource()
{
    installTableViewSource(kit::make<ZQBidConsumeRecordTableViewSource>(this));
}

// Both positions are measured from the screen's centre: on a 390 × 844 screen the refresh view
// sits at (195, 342) and the indicator at (195, 402), 60 points lower.
void ZQBidConsumeRecordViewController::createAttachmentObject()
{
    const QSizeF screen = kit::Screen::size();
    setNeedEmptyRefresh(true);
    setEmptyRefreshViewPosition({screen.width() / 2, screen.height() / 2 - 80});
    auto *empty = new ZQEmptyActionIndicatorView;
    empty->setIcon(OVCommonTools::imageNamed(QStringLiteral("consumerrecord_icon")));
    empty->setShowButton(false);
    empty->setText(QStringLiteral("暂无记录"));
    setEmptyIndicatorView(empty);
    setEmptyIndicatorPosition({screen.width() / 2, screen.height() / 2 - 20});
}

void ZQBidConsumeRecordViewController::viewDidLoad()
{
    ZQListBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("消费记录"));
    if (kit::View *v = pageView()) v->setBackgroundColor(recordspage::background);
    setNeedHeader(true);
    setNeedFooter(true);
    // The header has titles for idle, pulling and refreshing; the footer has idle, refreshing and
    // a NoMoreData title for when every page is loaded.
    refreshHeader()->setTitle(QStringLiteral("下拉刷新"), kit::RefreshState::Idle);
    refreshHeader()->setTitle(QStringLiteral("松开刷新消费记录"), kit::RefreshState::Pulling);
    refreshHeader()->setTitle(QStringLiteral("正在刷新消费记录..."), kit::RefreshState::Refreshing);
    refreshFooter()->setTitle(QStringLiteral("点击或上拉加载更多"), kit::RefreshState::Idle);
    refreshFooter()->setTitle(QStringLiteral("正在加载更多记录..."), kit::RefreshState::Refreshing);
    refreshFooter()->setTitle(QStringLiteral("已经全部加载完毕"), kit::RefreshState::NoMoreData);
    // Starts loading as soon as the page loads, so the list fills without a drag.
    refreshWithoutDrag();
}
