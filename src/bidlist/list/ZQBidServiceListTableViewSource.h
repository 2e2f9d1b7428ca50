#pragma once

#include "ui/table/ZQBaseTableViewSource.h"

#include "foundation/messages/BidsGone.h"

#include <optional>

class ZQBidServiceListDataSource;

// The table source of the grabbable-bid lists (the service-mode and rest-mode pages): one
// ZQBidServiceListDataSource, rows made by "displayType" through the component table, pages of
// 10, in one of two modes chosen by the incremental-pull switch at every step:
//  - keyset mode: every page comes from the server; a load more names the last row shown
//    (its bidId, pushId and bidState);
//  - incremental mode: a refresh asks for the bids changed since the merchant's bid-list time
//    stamp, stores them in the per-user database (insert or replace by "bidId"), then stores
//    the time the request reached the server, by the server's clock, as the new time stamp,
//    and shows the database's 10 newest bids; a load more reads the next 10 from the database
//    without a request.
//
// This is the list source the other list pages copy:
//
//   class ZQBiddingServiceStateViewController : public ZQListBaseViewController {
//       void initTableViewSource() override
//       {
//           installTableViewSource(kit::make<ZQBidServiceListTableViewSource>(this));
//       }
//   };
//
// Rows whose "displayType" is not "1" to "7" are dropped (rows and models stay index-aligned).
// More can be loaded while the row count is a positive multiple of 10 (also once a keyset list is
// known to end there: a load more then asks again and finds nothing). An answer without a row
// list, and an answer of a load-more request in incremental mode (sent before the switch went
// on), are rejected: they end as failures, so the page ends its header and footer and keeps its
// rows. So does an incremental refresh whose bids could not be stored, or a database page that
// could not be read (no database open, a busy file): the failure is the database's, and the time
// stamp stays, so the next refresh asks for those bids again.
//
// A refresh may be asked to bring back as many rows as the list shows (keepRowsAtNextRefresh,
// when the page comes back to a list scrolled past its first page): in keyset mode the pages
// after the first are asked for one after another, each after the last row of the one before,
// in incremental mode as many database pages are read at once; the page hears of one finished
// refresh when they are all in, and never sees the list shrink to its first page on the way.
// A failure on the way ends that refresh as failed (the rows shown stay).
//
// What the answers say of bids gone is told (BidsGone): every row the server gives as taken, and,
// at the end of each refresh that ends well and after each page loaded, the rows shown from the
// top of the list with the time that refresh was asked for and whether they are the whole list.
// In keyset mode they are the pages the server gave, the whole list once it gave fewer rows
// than a page, from the top or after a row it still lists; a failed refresh leaves those of the
// rows shown. The server lists nothing after a row that has left the list meanwhile, so an empty
// page after a row may be the list's end or not: it is asked for again, once, after the row
// before the last one, within the same load more or refresh (the page hears of one). Of that
// answer, the rows the list does not hold yet join it: none at the true end (the last row comes
// back alone), the rows that followed it where the last row went. Holding rows and fewer than a
// page, it shows the list whole (the row before the last is listed still); empty, it proves
// nothing, and a failure fails the call. In incremental mode
// they are the database's rows down to the pages shown, read afresh at each page, with the time
// of the last sync that ended well: the database then holds every bid on offer that was offered
// before that sync was asked for, since each sync asks from a time no later than when the server
// read the one before (an incremental answer names what changed, and nothing of a bid
// withdrawn, so a bid withdrawn after it was stored keeps its row).
// Main thread only.
class ZQBidServiceListTableViewSource : public ZQBaseTableViewSource {
public:
    static constexpr int kPageSize = 10;

    using ZQBaseTableViewSource::ZQBaseTableViewSource;

    std::shared_ptr<OVListDataSource> createDataSource() override;
    // displayType "1" to "7" -> ZQBidServiceDecoration, ZQBidServiceIndividualIAC,
    // ZQBidServiceIAC, ZQBidServiceJoinInvest, ZQBidServiceBabySitter, ZQBidServiceWashClean,
    // ZQBidServiceCommonOrder.
    Components registerComponents() override;

    // The keyset back to "-1", then page 1.
    void refreshDataSource() override;
    // The next refresh brings back at least `rows` rows where there are that many (see above).
    void keepRowsAtNextRefresh(qsizetype rows) { keepAsked_ = rows; }
    // Keyset mode: the page after the last row. Incremental mode: the next database page, at
    // once, told to the page under the last request's tag (a refresh: it runs its
    // finished-refresh handling).
    void loadMoreDataSource() override;
    // The pages after the first of a refresh keeping rows start unheard: the page hears of one
    // refresh.
    void dataSourceWillStart(OVDataSource *dataSource) override;
    void dataSourceDidFinish(OVDataSource *dataSource) override;
    void dataSourceFailed(OVDataSource *dataSource, const kit::Error &error) override;
    void dataSourceCancelled(OVDataSource *dataSource) override;

    // The rows of a known displayType, each with its model (setDic() given the row).
    ParsedRows parseBidCellModelArray(const QVariantList &rows) const;
    // loadMore() := at least one row and a multiple of kPageSize rows.
    void updateLoadMore();

    ZQBidServiceListDataSource *listDataSource() const;

private:
    void takeIncrementalAnswer(OVDataSource *dataSource, const QVariantList &rows);
    // The rows of database page pageNumber(), or of the first `pages` pages together;
    // nullopt with why in *error when unreadable.
    std::optional<QVariantList> databasePage(kit::Error *error, qint64 pages = 1) const;
    // Keyset mode, a refresh keeping rows: takes in one page of it, then asks for the next one
    // or ends the refresh.
    void gatherKeptRows(OVDataSource *dataSource, const ParsedRows &page);
    // Ends a refresh that brought back `pages` pages: the page hears of one refresh.
    void finishKeptRefresh(OVDataSource *dataSource, qint64 pages);
    // Drops what a refresh keeping rows gathered; a failure on its way is the refresh's.
    void endKeptRefresh(OVDataSource *dataSource);
    // Keyset mode, an empty page after a row: asks once more, from the row before that one (on
    // the next turn); false where there is none.
    bool confirmEmptyPage();
    // The rows of `rows` the list does not hold yet (the rows shown, or those a refresh keeping
    // rows gathered so far).
    QVariantList rowsNotHeld(const QVariantList &rows) const;
    // Adds the rows of a keyset page to the top of the list, which `whole` says whether they end:
    // a refresh's page to the refresh's, a load more's to those shown.
    void noteKeysetRows(OVDataSource *dataSource, const QVariantList &rows, bool whole);
    // The rows shown from the top now (the server's, or the database's after a sync): told.
    void showListTop(const BidsGone::ListTop &top, bool fromDatabase);
    // Incremental mode: the database's first `pages` pages are shown now: told.
    void reportDatabaseTop(qint64 pages);

    BidsGone::ListTop asked_; // the refresh running: its rows from the top so far
    // The rows shown from the top, once a refresh ended well; a page loaded in the other mode
    // (the switch changed) adds nothing to them.
    std::optional<BidsGone::ListTop> shown_;
    bool shownFromDatabase_ = false;

    qsizetype keepAsked_ = 0;
    qsizetype keepRows_ = 0;     // the refresh running brings back this many rows
    ParsedRows gathered_;        // its pages so far
    qint64 gatheredPages_ = 0;
    quint64 refreshes_ = 0;      // counts refreshes: a page due for an earlier one is not asked for
    bool confirming_ = false;    // an empty page is being asked again from the row before
};
