#pragma once

#include "ui/pages/TablePage.h"
#include "ui/table/ZQBaseTableViewSourceDelegate.h"

#include "kit/ui/table/RefreshControl.h"

#include <QHash>

#include <functional>
#include <memory>

class ZQBaseTableViewSource;

// The base of every page that shows a server-backed, paged table: the table, its list source, a
// pull-down refresh header, a load-more footer, the empty-state views chosen by what the source
// reports, and the banner slide of TablePage (the table moves 45 points down under a shown
// banner).
//
// The pattern to copy is the grabbable-bid list: src/bidlist/pages/BidListPage (with its two
// pages ZQBiddingServiceStateViewController and ZQBiddingRelaxStateViewController) over the
// source src/bidlist/list/ZQBidServiceListTableViewSource. In short:
//
//   class ZQBidFinishViewController : public ZQListBaseViewController {
//       void initTableView() override
//       {
//           auto *table = new kit::TableView;
//           table->setSeparatorStyle(kit::SeparatorStyle::None);
//           installTableView(table);                       // delegate, added, edges pinned
//       }
//       void initTableViewSource() override
//       {
//           installTableViewSource(kit::make<ZQBidFinishTableViewSource>(this));
//       }
//       void createAttachmentObject() override
//       {
//           setNeedEmptyRefresh(true);
//           setEmptyRefreshViewPosition({w / 2, h / 2 - 80});
//           setEmptyIndicatorView(emptyView);
//       }
//       void viewDidLoad() override
//       {
//           ZQListBaseViewController::viewDidLoad();
//           setNeedHeader(true);
//           setNeedFooter(true);
//           refreshHeader()->setTitle("下拉刷新", kit::RefreshState::Idle);
//       }
//   };
//   auto page = kit::make<ZQBidFinishViewController>();   // any other way stops the program
//
// viewDidLoad() runs the page base's part, then initTableView(), initTableViewSource() and
// createAttachmentObject() (all empty here). The footer follows the rows: removed when a refresh
// starts, made anew after it; while more can be loaded it offers more ("点击或上拉加载更多": a
// tap, or reaching it, loads); after the last page it stays under the rows and says so ("已经
// 全部加载完毕"); a list without rows has none. The state titles a page set on the footer carry
// over to every new footer.
//
// Reactions to the source:
//   refresh starts      no rows: error and indicator views hidden, loading placeholder shown
//                       (needEmptyRefresh); the footer removed (needFooter)
//   refresh finished    placeholders hidden; the indicator with emptyImage() when no rows;
//                       a fresh footer by the rows and canLoadMore(); table reloaded; header ended
//   load more finished  footer ended, idle or "no more data" by canLoadMore(); table reloaded
//   refresh failed      header and loading placeholder ended; rows shown: they stay, the
//                       footer is offered again as before the refresh, and a notice tells the
//                       failure (failureText()) for two seconds, unless the source's alert told
//                       it already (ZQBaseTableViewSource::tellsFailure()); no rows: the error
//                       placeholder with the failure's text, never the indicator (the empty
//                       view would say there is nothing, which a failed call does not know); no
//                       footer
//   load more failed    footer ended and offered again by canLoadMore(); the failure's notice
//                       as after a refresh
// Every failure reaches these reactions (see ZQBaseTableViewSource), so the header, the footer
// and the loading placeholder always end. needEmptyErrorRefresh() and emptyErrorImage() are kept
// for the pages that set them; every failed refresh without rows shows the error placeholder.
// Main thread only.
class ZQListBaseViewController : public TablePage, public ZQBaseTableViewSourceDelegate {
    Q_OBJECT
public:
    using HeaderFactory = std::function<kit::RefreshHeader *()>;
    using FooterFactory = std::function<kit::LoadMoreFooter *()>;

    ZQListBaseViewController();
    ~ZQListBaseViewController() override;

    // The header and footer kinds get their defaults (a plain state header, an automatic state
    // footer). Overrides call the base first.
    void initSubObjects() override;

    // True for the two grabbable-bid pages: their refreshes report "ZQBidLPDownRefreshBtn".
    virtual bool reportsListRefreshEvent() const { return false; }

    std::shared_ptr<ZQBaseTableViewSource> tableViewSource() const { return tableViewSource_; }

    // --- header and footer ---
    bool needHeader() const { return needHeader_; }
    void setNeedHeader(bool need);
    bool needFooter() const { return needFooter_; }
    void setNeedFooter(bool need);
    HeaderFactory headerClass() const { return headerClass_; }
    void setHeaderClass(HeaderFactory factory) { headerClass_ = std::move(factory); }
    FooterFactory footerClass() const { return footerClass_; }
    void setFooterClass(FooterFactory factory) { footerClass_ = std::move(factory); }
    kit::RefreshHeader *refreshHeader() const;
    kit::LoadMoreFooter *refreshFooter() const;
    void addHeader();
    void addFooter();

    // --- empty views ---
    kit::Image emptyImage() const { return emptyImage_; }
    void setEmptyImage(const kit::Image &image) { emptyImage_ = image; }
    kit::Image emptyErrorImage() const { return emptyErrorImage_; }
    void setEmptyErrorImage(const kit::Image &image) { emptyErrorImage_ = image; }
    bool needEmptyRefresh() const { return needEmptyRefresh_; }
    void setNeedEmptyRefresh(bool need) { needEmptyRefresh_ = need; }
    bool needEmptyErrorRefresh() const { return needEmptyErrorRefresh_; }
    void setNeedEmptyErrorRefresh(bool need) { needEmptyErrorRefresh_ = need; }
    // Rows: the indicator hidden; none: the table clear and the indicator shown with emptyImage().
    void needShowNoContentView();
    // The words a list shows for a failure: the network trouble text for every network error,
    // else the error's own text ("未知错误" when it has none).
    static QString failureText(const kit::Error &error);

    // --- refreshing ---
    // Logs usage event "302" (type 1) and starts the header's refresh, which refreshes the source.
    void dragToRefresh();
    // The two halves of dragToRefresh(), for a page that starts the refresh later than it logs
    // the pull: the "302" record, and the header's refresh (no second one while it runs).
    void logDragToRefresh();
    void beginHeaderRefresh();
    // Refreshes the source at once, without moving the header.
    void refreshWithoutDrag();
    // The header's action: the statistics event of the grabbable lists, then the source's refresh.
    void refreshViewBeginRefreshing();
    // The footer's action: the source's load more.
    void refreshViewBeginLoadMore();

    // --- the source's messages ---
    void tableSourceDidStartRefresh(ZQBaseTableViewSource *source) override;
    void tableSourceDidFinishRefresh(ZQBaseTableViewSource *source) override;
    void tableSourceDidFinishLoadMore(ZQBaseTableViewSource *source) override;
    void tableSourceRefreshError(ZQBaseTableViewSource *source, const kit::Error &error) override;
    void tableSourceLoadMoreError(ZQBaseTableViewSource *source, const kit::Error &error) override;

protected:
    // The duty of initTableViewSource(): the page receives the cells' actions, the source feeds
    // the table and registers its cells with it.
    void installTableViewSource(std::shared_ptr<ZQBaseTableViewSource> source);
    ComponentTableSource *componentSource() const override;

private:
    void removeHeader();
    void removeFooter();
    void endHeader();
    void endFooter();
    void keepFooterTitles();
    bool hasRows() const;
    // The footer as the rows and the paging stand: none without rows; idle while more can load;
    // "no more data" after the last page. `fresh`: a new footer (after a refresh).
    void showFooterFor(ZQBaseTableViewSource *source, bool fresh);
    // A failure over rows that stay: a notice for two seconds (taps go through to the rows),
    // unless the source told it itself.
    void showFailureNotice(const kit::Error &error);

    std::shared_ptr<ZQBaseTableViewSource> tableViewSource_;
    bool needHeader_ = false;
    bool needFooter_ = false;
    HeaderFactory headerClass_;
    FooterFactory footerClass_;
    QHash<int, QString> footerTitles_;
    kit::Image emptyImage_;
    kit::Image emptyErrorImage_;
    bool needEmptyRefresh_ = false;
    bool needEmptyErrorRefresh_ = false;
};
