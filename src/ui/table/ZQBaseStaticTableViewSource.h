#pragma once

#include "ui/table/ComponentTableSource.h"

#include <QPointer>

// The table source of a page that builds its rows itself (message lists, the user center): no
// server call, no paging. The rows are made in getModelArray(), at construction and whenever
// the page asks again (after clearModelArray()), as sections of row models:
//
//   class ZQBiddingMessageTableViewSource : public ZQBaseStaticTableViewSource {
//   public:
//       using ZQBaseStaticTableViewSource::ZQBaseStaticTableViewSource;
//       Components registerComponents() override { return {{"messageCenter", "ZQBiddingMessage"}}; }
//       void getModelArray() override
//       {
//           auto row = detailModelWithName("messageCenter");
//           row->setDic({{"name", "抢单结果"}});
//           setModelArray({{row}});
//       }
//   };
//   auto source = kit::make<ZQBiddingMessageTableViewSource>(page, page);
//
// The table has one section per list of modelArray() and one row per model in it; subclasses
// that answer other counts override numberOfSections()/numberOfRows(). Heights are measured once
// per row and kept until updateCellHeightCacheWithSize(). The action and content delegates are
// held weakly; nothing is sent to the content delegate. Main thread only.
class ZQBaseStaticTableViewSource : public ComponentTableSource {
public:
    ZQBaseStaticTableViewSource(ZQCellToControllerActionProtocal *actionDelegate, QObject *contentDelegate);
    ~ZQBaseStaticTableViewSource() override;

    // Run by kit::make: initSubObject().
    virtual void postConstruct() { initSubObject(); }
    // The component table, then getModelArray().
    virtual void initSubObject();
    // Hook: fills modelArray(). Nothing here.
    virtual void getModelArray() {}

    const QList<ModelList> &modelArray() const { return modelArray_; }
    void setModelArray(const QList<ModelList> &sections) { modelArray_ = sections; }
    void clearModelArray() { modelArray_.clear(); }
    // Drops every cached row height (the argument is not used).
    void updateCellHeightCacheWithSize(qint64 size);

    QObject *contentDelegate() const { return contentDelegate_; }

    int numberOfSections(kit::TableView *table) override;
    int numberOfRows(kit::TableView *table, int section) override;
    ModelPtr modelAt(const kit::IndexPath &indexPath) const override;

private:
    QList<ModelList> modelArray_;
    QPointer<QObject> contentDelegate_;
};
