#include "ui/pages/ZQListBaseViewController.h"

#include "ui/statistics/UsageEventRecord.h"
#include "ui/table/ZQBaseTableViewSource.h"

#include "foundation/log/ZQLogEventManager.h"
#include "kit/core/Guard.h"
#include "kit/system/Reporters.h"

namespace {

const QString kListRefreshEvent = QStringLiteral("ZQBidLPDownRefreshBtn");
constexpr qint64 kPullDownEventType = 1;
const QString kPullDownEventCode = QStringLiteral("302");

constexpr kit::RefreshState kFooterStates[] = {kit::RefreshState::Idle, kit::RefreshState::Pulling,
                                               kit::RefreshState::Refreshing, kit::RefreshState::WillRefresh,
                                               kit::RefreshState::NoMoreData};

} // namespace

ZQListBaseViewController::ZQListBaseViewController() = default;

ZQListBaseViewController::~ZQListBaseViewController() = default;

void ZQListBaseViewController::initSubObjects()
{
    ZQBaseViewController::initSubObjects();
    headerClass_ = [] { return new kit::RefreshHeader; };
    footerClass_ = [] { return new kit::LoadMoreFooter; };
}

void ZQListBaseViewController::installTableViewSource(std::shared_ptr<ZQBaseTableViewSource> source)
{
    tableViewSource_ = std::move(source);
    if (!tableViewSource_) return;
    tableViewSource_->setActionDelegate(this);
    if (!tableView()) return;
    tableView()->setDataSource(tableViewSource_.get());
    tableViewSource_->registerCellsToTable(tableView());
}

ComponentTableSource *ZQListBaseViewController::componentSource() const { return tableViewSource_.get(); }

bool ZQListBaseViewController::hasRows() const { return tableViewSource_ && !tableViewSource_->modelArray().isEmpty(); }

// --- header and footer ---

kit::RefreshHeader *ZQListBaseViewController::refreshHeader() const
{
    return tableView() ? tableView()->refreshHeader() : nullptr;
}

kit::LoadMoreFooter *ZQListBaseViewController::refreshFooter() const
{
    return tableView() ? tableView()->loadMoreFooter() : nullptr;
}

void ZQListBaseViewController::setNeedHeader(bool need)
{
    needHeader_ = need;
    if (need) addHeader();
    else removeHeader();
}

void ZQListBaseViewController::setNeedFooter(bool need)
{
    needFooter_ = need;
    if (need) addFooter();
    else removeFooter();
}

void ZQListBaseViewController::addHeader()
{
    if (!tableView() || !headerClass_) return;
    kit::RefreshHeader *header = headerClass_();
    if (!header) return;
    header->setRefreshingAction(kit::guard(this, [this] { refreshViewBeginRefreshing(); }));
    tableView()->setRefreshHeader(header);
}

void ZQListBaseViewController::addFooter()
{
    if (!tableView() || !footerClass_) return;
    keepFooterTitles();
    kit::LoadMoreFooter *footer = footerClass_();
    if (!footer) return;
    for (auto it = footerTitles_.cbegin(); it != footerTitles_.cend(); ++it)
        footer->setTitle(it.value(), kit::RefreshState(it.key()));
    footer->setRefreshingAction(kit::guard(this, [this] { refreshViewBeginLoadMore(); }));
    tableView()->setLoadMoreFooter(footer);
}

void ZQListBaseViewController::keepFooterTitles()
{
    kit::LoadMoreFooter *footer = refreshFooter();
    if (!footer) return;
    for (kit::RefreshState state : kFooterStates) {
        const QString title = footer->title(state);
        if (!title.isEmpty()) footerTitles_.insert(int(state), title);
    }
}

void ZQListBaseViewController::removeHeader()
{
    if (tableView()) tableView()->setRefreshHeader(nullptr);
}

void ZQListBaseViewController::removeFooter()
{
    if (!tableView()) return;
    keepFooterTitles();
    tableView()->setLoadMoreFooter(nullptr);
}

void ZQListBaseViewController::endHeader()
{
    if (kit::RefreshHeader *header = refreshHeader()) header->endRefreshing();
}

void ZQListBaseViewController::endFooter()
{
    if (kit::LoadMoreFooter *footer = refreshFooter()) footer->endRefreshing();
}

// --- refreshing ---

void ZQListBaseViewController::dragToRefresh()
{
    ZQLogEventManager::trackLogEventWithEventType(kPullDownEventType, UsageEventRecord::withUser(kPullDownEventCode));
    if (kit::RefreshHeader *header = refreshHeader()) header->beginRefreshing();
    else refreshViewBeginRefreshing();
}

void ZQListBaseViewController::refreshWithoutDrag() { refreshViewBeginRefreshing(); }

void ZQListBaseViewController::refreshViewBeginRefreshing()
{
    if (reportsListRefreshEvent()) kit::Reporters::shared()->event(kListRefreshEvent, kListRefreshEvent);
    if (const auto source = tableViewSource_) source->refreshDataSource();
}

void ZQListBaseViewController::refreshViewBeginLoadMore()
{
    if (const auto source = tableViewSource_) source->loadMoreDataSource();
}

// --- empty views ---

void ZQListBaseViewController::needShowNoContentView()
{
    if (hasRows()) {
        hideEmptyIndicatorView();
        return;
    }
    if (tableView()) tableView()->setBackgroundColor(Qt::transparent);
    setEmptyIndicatorViewImage(emptyImage_);
    showEmptyIndicatorView();
}

// --- the source's messages ---

void ZQListBaseViewController::tableSourceDidStartRefresh(ZQBaseTableViewSource *)
{
    if (!hasRows()) {
        hideEmptyErrorRefreshView();
        hideEmptyIndicatorView();
        if (needEmptyRefresh_) showEmptyRefreshView();
    }
    if (needFooter_) removeFooter();
}

void ZQListBaseViewController::tableSourceDidFinishRefresh(ZQBaseTableViewSource *source)
{
    hideEmptyRefreshView();
    hideEmptyErrorRefreshView();
    needShowNoContentView();
    if (needFooter_) {
        if (source && source->canLoadMore()) addFooter();
        else removeFooter();
    }
    if (tableView()) tableView()->reloadData();
    endHeader();
}

void ZQListBaseViewController::tableSourceDidFinishLoadMore(ZQBaseTableViewSource *source)
{
    if (needFooter_ && source && !source->canLoadMore()) removeFooter();
    endFooter();
    if (tableView()) tableView()->reloadData();
}

void ZQListBaseViewController::tableSourceLoadMoreError(ZQBaseTableViewSource *source, const kit::Error &)
{
    endFooter();
    if (!needFooter_) return;
    if (source && source->canLoadMore()) addFooter();
    else removeFooter();
}

void ZQListBaseViewController::tableSourceRefreshError(ZQBaseTableViewSource *source, const kit::Error &)
{
    const bool rowsVisible = tableView() && !tableView()->visibleCells().isEmpty();
    if (rowsVisible && source && source->canLoadMore()) {
        endHeader();
        if (needFooter_) addFooter();
        return;
    }
    if (!rowsVisible) {
        hideEmptyRefreshView();
        hideEmptyIndicatorView();
        if (needEmptyErrorRefresh_) {
            showEmptyErrorRefreshView();
        } else {
            setEmptyIndicatorViewImage(emptyErrorImage_);
            showEmptyIndicatorView();
        }
    }
    endHeader();
    removeFooter();
}
