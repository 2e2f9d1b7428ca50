/*
 * Connects a list source to the table's pull-down header, its load-more footer and the page's
 * empty-state views. initSubObjects() sets the factories that addHeader() and addFooter() call
 * each time they build a control. The header's and footer's actions, and the page's own refresh
 * calls, reach the source through refreshViewBeginRefreshing() or refreshViewBeginLoadMore(). The
 * source answers through the tableSource… delegate methods: these end the controls, rebuild the
 * footer through showFooterFor() and pick the placeholder. Footer titles are saved in
 * footerTitles_ before a footer is replaced or removed, so they carry over to the next one.
 */
#include "ui/pages/ZQListBaseViewController.h"

#include "ui/empty/ZQEmptyErrorRefreshView.h"
#include "ui/statistics/UsageEventRecord.h"
#include "ui/table/ZQBaseTableViewSource.h"

#include "foundation/log/ZQLogEventManager.h"
#include "foundation/network/ErrorDomain.h"
#include "kit/core/Guard.h"
#include "kit/net/NetError.h"
#include "kit/system/Reporters.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/views/Label.h"

namespace {

// The same string is sent as both the event and its label.
const QString kListRefreshEvent = QStringLiteral("ZQBidLPDownRefreshBtn");
constexpr qint64 kPullDownEventType = 1;
const QString kPullDownEventCode = QStringLiteral("302");

namespace listpage {
// How long a failure notice over the rows stays on screen.
constexpr double noticeSeconds = 2.0;
} // namespace listpage

// Only titles for these states are saved and carried over to a new footer.
constexpr kit::RefreshState kFooterStates[] = {kit::RefreshState::Idle, kit::RefreshState::Pulling,
                                               kit::RefreshState::Refreshing, kit::RefreshState::WillRefresh,
                                               kit::RefreshState::NoMoreData};

} // namespace

ZQListBaseViewController::ZQListBaseViewController() = default;

ZQListBaseViewController::~ZQListBaseViewController() = default;

void ZQListBaseViewController::initSubObjects()
{
    ZQBaseViewController::initSubObjects();
    // A factory set to null later makes addHeader() or addFooter() do nothing.
    headerClass_ = [] { return new kit::RefreshHeader; };
    footerClass_ = [] { return new kit::LoadMoreFooter; };
}

void ZQListBaseViewController::installTableViewSource(std::shared_ptr<ZQBaseTableViewSource> source)
{
    // A null source is stored too, and nothing else happens. Without a table, the source gets the
    // page as its delegate, but the table gets no data source and no cells.
    tableViewSource_ = std::move(source);
    if (!tableViewSource_) return;
    tableViewSource_->setActionDelegate(this);
    if (!tableView()) return;
    tableView()->setDataSource(tableViewSource_.get());
    tableViewSource_->registerCellsToTable(tableView());
}

ComponentTableSource *ZQListBaseViewController::componentSource() const { return tableViewSource_.get(); }

// A page with no source counts as having no rows.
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
    // Each true builds a new header, even when one is already there; the flag is set even when
    // there is no table yet.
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
    // The current footer's titles are saved first. Example: an Idle title set on the old footer
    // appears on the new one.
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
        // An empty title is not saved, so an earlier saved title for that state stays.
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
    // The titles are saved before the footer goes, so the next addFooter() can restore them.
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
    logDragToRefresh();
    beginHeaderRefresh();
}

void ZQListBaseViewController::logDragToRefresh()
{
    ZQLogEventManager::trackLogEventWithEventType(kPullDownEventType, UsageEventRecord::withUser(kPullDownEventCode));
}

void ZQListBaseViewController::beginHeaderRefresh()
{
    // With a header, its own action calls refreshViewBeginRefreshing(); without one, the source is
    // refreshed directly.
    if (kit::RefreshHeader *header = refreshHeader()) header->beginRefreshing();
    else refreshViewBeginRefreshing();
}

void ZQListBaseViewController::refreshWithoutDrag() { refreshViewBeginRefreshing(); }

void ZQListBaseViewController::refreshViewBeginRefreshing()
{
    if (reportsListRefreshEvent()) kit::Reporters::shared()->event(kListRefreshEvent, kListRefreshEvent);
    // The local copy keeps the source alive for the call even if the page's pointer changes during
    // it.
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
    // The table's background is cleared before the indicator view is shown.
    if (tableView()) tableView()->setBackgroundColor(Qt::transparent);
    // The image is set each time so that showEmptyIndicatorView() sizes the indicator from
    // emptyImage_.
    setEmptyIndicatorViewImage(emptyImage_);
    showEmptyIndicatorView();
}

// --- the source's messages ---

void ZQListBaseViewController::tableSourceDidStartRefresh(ZQBaseTableViewSource *)
{
    // With rows, no placeholder changes, so the old rows stay visible while the refresh runs.
    if (!hasRows()) {
        hideEmptyErrorRefreshView();
        hideEmptyIndicatorView();
        if (needEmptyRefresh_) showEmptyRefreshView();
    }
    // With the footer gone, no load more starts during the refresh; showFooterFor() makes it again
    // afterwards.
    if (needFooter_) removeFooter();
}

void ZQListBaseViewController::tableSourceDidFinishRefresh(ZQBaseTableViewSource *source)
{
    hideEmptyRefreshView();
    hideEmptyErrorRefreshView();
    needShowNoContentView();
    // fresh is true, so every finished refresh builds a new footer.
    showFooterFor(source, true);
    if (tableView()) tableView()->reloadData();
    endHeader();
}

void ZQListBaseViewController::tableSourceDidFinishLoadMore(ZQBaseTableViewSource *source)
{
    // The footer is ended first, then set to idle or "no more data".
    endFooter();
    showFooterFor(source, false);
    if (tableView()) tableView()->reloadData();
}

void ZQListBaseViewController::tableSourceLoadMoreError(ZQBaseTableViewSource *source, const kit::Error &error)
{
    endFooter();
    showFooterFor(source, false);
    // Without rows no notice is shown; the list keeps what it showed.
    if (hasRows()) showFailureNotice(error);
}

void ZQListBaseViewController::tableSourceRefreshError(ZQBaseTableViewSource *source, const kit::Error &error)
{
    hideEmptyRefreshView();
    endHeader();
    if (hasRows()) {
        // What the page showed stays; the failure is told over it for a moment.
        showFooterFor(source, true);
        showFailureNotice(error);
        return;
    }
    // Nothing to show: the failure, never the empty view, which would say there is nothing.
    hideEmptyIndicatorView();
    // The error view is made on first use, at emptyRefreshViewPosition().
    emtpyErrorRefreshView()->label()->setText(failureText(error));
    showEmptyErrorRefreshView();
    // The footer is removed here even when needFooter_ is set.
    removeFooter();
}

void ZQListBaseViewController::showFooterFor(ZQBaseTableViewSource *source, bool fresh)
{
    if (!needFooter_) return;
    if (!hasRows()) {
        removeFooter();
        return;
    }
    // Without a source, more is false and the footer reads "no more data".
    const bool more = source && source->canLoadMore();
    // After a load more the existing footer is reused; a new one is built only after a refresh, or
    // when none is there.
    if (fresh || !refreshFooter()) addFooter();
    kit::LoadMoreFooter *footer = refreshFooter();
    if (!footer) return;
    // For example, canLoadMore() true brings the footer back to idle; false makes it show the "no
    // more data" state.
    if (more) footer->resetNoMoreData();
    else footer->endRefreshingWithNoMoreData();
}

void ZQListBaseViewController::showFailureNotice(const kit::Error &error)
{
    if (ZQBaseTableViewSource::tellsFailure(error)) return; // its alert told it (or a re-login)
    QWidget *v = viewIfLoaded();
    if (!v || !v->isVisible()) return; // a page out of sight shows its failure with its next one
    // A passing notice that lets taps through to the rows under it.
    kit::Hud::hideAll(v, false);
    // When showText() returns null, no notice is shown and nothing more is done.
    if (kit::Hud *notice = kit::Hud::showText(v, failureText(error), listpage::noticeSeconds, true))
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString ZQListBaseViewController::failureText(const kit::Error &error)
{
    // Either test is enough: ErrorCodeNoNetwork in any domain, or any code in the network domain.
    if (error.code == ErrorCodeNoNetwork || error.domain == kit::kNetworkErrorDomain)
        return QStringLiteral("网络连接异常，请检查网络设置");
    // An error without its own text shows UnknownErrorText.
    return error.localizedDescription.isEmpty() ? UnknownErrorText : error.localizedDescription;
}
