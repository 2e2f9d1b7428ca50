#pragma once

#include "ui/table/ZQBaseTableViewSource.h"

#include "kit/core/Timer.h"

#include <optional>

// The list source of a my-orders tab: its order state, its component table (displayType →
// stem), one order-list call (ZQBidMyOrderDataSource) and the paging of both modes. The three
// tab sources say only their state and their table.
//
//   class ZQBidServiceOrderViewSource : public ZQBidMyOrderViewSource {
//       qint64 orderState() const override { return 2; }
//       Components registerComponents() override { return {{"1", "ZQServiceOrder"}, …}; }
//   };
//   auto source = kit::make<ZQBidServiceOrderViewSource>(page);
//
// Rows: a row whose integer "displayType" is 1 to 7 ("07" and 7 alike) gets the model of its
// stem; any other row is dropped, and an answer of such rows only empties the tab. After every
// page each model's cellType() is its place in the whole list.
//
// Plain mode (supportAutoIncr off): pages of the tab's state come from the server; a refresh
// replaces the rows, a load more appends them; more can be loaded while the list has rows and
// the page just received is below the answer's "other"."pageCount" (a missing count is 0). An
// answer without a "data" list changes no row and ends as a failure ("未知错误"), so the page
// ends its header or footer and the paging stays as it was.
//
// Incremental mode (on): a refresh asks for the orders of every state changed since the user's
// last sync, stores them in the per-user object database (insert or replace by "orderId"),
// then moves the user's time stamp to when that request reached the server (by the server's
// clock) and shows the database's first page of 10 orders of the tab's state, newest first. A
// load more sends nothing: on the next turn of the event loop it appends the next page of 10
// from the database and ends like a refresh (the tag of the last request). More can be loaded
// while the row count is a positive multiple of 10. A load-more answer from the server is
// dropped (the page hears that the load more ended). Orders that cannot be stored, or a stored page that cannot be read (no database
// open, a busy file), end the sync or the load more as a failure of the database: the rows, the
// paging and the time stamp stay, so the next refresh asks for those orders again.
//
// The rows and models a refresh replaces are freed once the new rows' frame is drawn, not on
// its way. The mode is read at every request, answer and load more. Failures: the
// table-source base. Main thread.
class ZQBidMyOrderViewSource : public ZQBaseTableViewSource {
public:
    using ZQBaseTableViewSource::dataSource;
    using ZQBaseTableViewSource::ZQBaseTableViewSource;

    static constexpr qint64 kPageSize = 10;

    // The order state of the tab: 1 waiting, 2 in service, 3 finished (31 and 32).
    virtual qint64 orderState() const = 0;

    std::shared_ptr<OVListDataSource> createDataSource() override { return dataSource(orderState()); }
    // A refresh drops a database page still to be read: page 1 comes first.
    void refreshDataSource() override;
    void loadMoreDataSource() override { moreDataSource(orderState()); }
    void dataSourceDidFinish(OVDataSource *ds) override { parseFinishDataWithSource(ds, orderState()); }

    // A new order-list call of `state` with this source as its delegate.
    std::shared_ptr<OVListDataSource> dataSource(qint64 state);
    // The next page: the server's (plain) or the database's (incremental).
    void moreDataSource(qint64 state);
    // Takes in an answer of the call.
    void parseFinishDataWithSource(OVDataSource *ds, qint64 state);
    // The kept rows and their models; nullopt when `rows` is no list.
    std::optional<ParsedRows> parseOrderCellModelArray(const QVariant &rows) const;
    // The load-more rules of the two modes.
    void updateLoadMore();
    void updateLoadMoreWithPageCount(qint64 pageCount);

private:
    // The rows shown become these (a refresh); the ones they replace are freed after the frame.
    void showRows(const ParsedRows &parsed);
    void takePlainAnswer(OVDataSource *ds);
    void takeIncrementalAnswer(OVDataSource *ds, qint64 state);
    void loadStoredPage(qint64 state);
    // The stored orders of the state, page pageNumber(); nullopt with why in *error when they
    // cannot be read (no database open, a broken file).
    std::optional<QVariantList> storedPage(qint64 state, kit::Error *error) const;

    kit::Timer storedPageRead_;
};
