#pragma once

#include "foundation/network/OVDataSource.h"

// What a paged list source offers its table source.
class OVListDataSourceProtocal {
public:
    virtual ~OVListDataSourceProtocal() = default;
    virtual void refresh() = 0;
    virtual void loadMore() = 0;
    virtual bool loadCache() = 0;
    virtual void getPageWithNumber(qint64 number) = 0;
};

// A data source for a paged list: refresh() asks for page 1 under tag 2, loadMore() for page
// number() under tag 3. A subclass puts the page's address (or, in incremental mode, the
// time-stamp address) on its request in getPageWithNumber() and calls start():
//
//   void getPageWithNumber(qint64 page) override
//   {
//       request()->setRequestURL(ZQBiddingURLProxy::consumeRecordWithPageNum(page));
//       start();
//   }
//
// One call at a time, and every answer under the tag of the call that asked for it: a refresh
// first ends a call still on its way (its delegate hears dataSourceCancelled() under that call's
// tag, before the refresh's dataSourceWillStart()); a load more while a call runs does nothing.
// Main thread only.
class OVListDataSource : public OVDataSource, public OVListDataSourceProtocal {
public:
    using OVDataSource::OVDataSource;

    // Ends a running call, then asks for page 1 under tag 2.
    void refresh() override;
    // Asks for page number() under tag 3, unless a call runs.
    void loadMore() override;
    // No list keeps a cache of its own.
    bool loadCache() override { return false; }
    // Does nothing here.
    void getPageWithNumber(qint64 number) override { Q_UNUSED(number); }

    // The page the next loadMore() asks for; the table source sets it.
    qint64 number() const { return number_; }
    void setNumber(qint64 number) { number_ = number; }

private:
    qint64 number_ = 0;
};
