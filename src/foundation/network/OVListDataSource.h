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
// Starting again while a page is still on its way changes the tag but sends nothing; that
// answer is then reported under the new tag. Main thread only.
class OVListDataSource : public OVDataSource, public OVListDataSourceProtocal {
public:
    using OVDataSource::OVDataSource;

    void refresh() override;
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
