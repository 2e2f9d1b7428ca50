#pragma once

#include "ui/table/ZQBaseTableViewSource.h"

#include <QString>

#include <optional>

class SyncedListDataSource;

// The table source of a server list in two modes (the system notices, the consumption
// records), with one component for every row. A list says which component, which record type
// of the per-user object database and which mark of the user it uses; its data source
// (a SyncedListDataSource) says the addresses:
//
//   class ZQBidConsumeRecordTableViewSource : public SyncedListSource {
//       std::shared_ptr<OVListDataSource> createDataSource() override
//       { return kit::make<ZQBidConsumeRecordDataSource>(dataSourceDelegate()); }
//       Components registerComponents() override { return {{"ZQBidConsumeRecord", "ZQBidConsumeRecord"}}; }
//       QString rowComponent() const override { return "ZQBidConsumeRecord"; }
//       qint64 recordType() const override { return ZQBidDBModelCostRecord; }
//       QString syncMarkKey() const override { return "userCostRecordListFreshTimestamp"; }
//   };
//
// Page mode: a refresh shows page 1 of the server's list, a load more appends the next page.
// More can be loaded while rows are shown, the page just received held rows, and the answer's
// "other"."pageCount" is neither 1 nor the number of that page (a missing count reads 0, so
// paging then goes on until an empty page).
//
// Incremental mode: a refresh stores the changed records of the answer in the object database
// (insert or replace by key), then moves the user's mark to when the request reached the
// server (by the server's clock), then shows the stored page 1, 10 records newest first. A load
// more sends nothing: on the next turn of the event loop it appends the next stored page and
// reports a finished refresh (the tag of the last request). More can be loaded while the last
// page read was full (10) and the row count is a multiple of 10, so 10, 20 … stored records end
// with one empty read that removes the footer.
//
// Every answer ends the page's controls: an empty page or stored page, or an answer without a
// "data" list, is a list of no rows (the empty view after a refresh, no footer after a load
// more). Rows that are no objects are dropped. An answer is taken in the mode it was asked in.
// Failures are the base's: rows, paging, stored records and the mark stay. Records that cannot
// be stored, or a stored page that cannot be read (no database open, a busy file), are such a
// failure too, so the next refresh asks for them again. Main thread only.
class SyncedListSource : public ZQBaseTableViewSource {
public:
    using ZQBaseTableViewSource::ZQBaseTableViewSource;
    ~SyncedListSource() override;

    static constexpr qint64 kPageSize = 10;

    // --- what a list says ---
    // The component of every row (a kind of registerComponents()).
    virtual QString rowComponent() const = 0;
    // Its record type in the object database (ZQBidDBModelType).
    virtual qint64 recordType() const = 0;
    // The key of the user's mark (ZQBiddingUserHistory::updateUserInfo).
    virtual QString syncMarkKey() const = 0;

    void refreshDataSource() override;
    void loadMoreDataSource() override;
    void dataSourceDidFinish(OVDataSource *dataSource) override;

    // One model of rowComponent() per row, in order.
    ParsedRows parseModelArray(const QVariantList &rows) const;
    // The load-more rules of the two modes, given how many rows the last page brought.
    void updateLoadMore(qint64 pageRows);
    void updateLoadMoreWithPageCount(qint64 pageCount, qint64 pageRows);

private:
    void takePage(OVDataSource *dataSource);
    void takeChanges(SyncedListDataSource *dataSource);
    // The stored page pageNumber(); nullopt with why in *error when it cannot be read.
    std::optional<QVariantList> storedPage(kit::Error *error) const;
    void appendStoredPage();

    // A stored page is to be read on the next turn of the event loop.
    bool storedPageRead_ = false;
};
