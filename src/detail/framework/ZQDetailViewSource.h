#pragma once

#include "detail/framework/ZQDetailViewSourceDelegate.h"

#include "ui/table/ZQBaseTableViewSource.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class ZQDetailDataSource;

// The table source of a detail page. A detail answer ("result") is an ordered list of rows,
// each {area key: area fields}, and optional page extras:
//
//   {"data": [{"price_area": {"orderFee": 30, …}}, {"orderdetail_decorate_area": {…}}],
//    "other": {"log": {"bidID": "8801"}, "bottom_view_area": {"previlage": "15", …}}}
//
// Each row whose area key the page's registerComponents() maps becomes a model of that
// component (cleaned fields, then logDic() = "other"."log", then fillModelWithDic()); a row
// with another key makes no model, so the table shows one row per model kept. A refresh (tag
// 2, every load of a detail page) replaces the rows; a load more (tag 3) appends them; an
// answer without "data" leaves them. "other" appends its "log" and "bottom_view_area" (each
// when present) to otherDataArray(), which only grows, and then tells otherDataDelegate().
//
//   class ZQOrderDetailViewSource : public ZQDetailViewSource {
//       std::shared_ptr<ZQDetailDataSource> detailDataSource() override
//       { return kit::make<ZQOrderDetailDataSource>(dataSourceDelegate()); }
//       Components registerComponents() override { return {{"price_area", "ZQBiddingBidPrice"}, …}; }
//   };
//   auto source = kit::make<ZQOrderDetailViewSource>(page);
//   source->myDataSource()->setDetailID(orderId);       // the request exists from here on
//
// Every prepared row's model gets orderID(). Main thread only.
class ZQDetailViewSource : public ZQBaseTableViewSource {
public:
    using ZQBaseTableViewSource::ZQBaseTableViewSource;

    // Hook: the page's request, made with dataSourceDelegate(). Null here.
    virtual std::shared_ptr<ZQDetailDataSource> detailDataSource() { return nullptr; }
    // Runs detailDataSource() and keeps it as myDataSource().
    std::shared_ptr<OVListDataSource> createDataSource() override;
    // {"default": "ZQDefault"}, a stem no library registers; every page replaces it.
    Components registerComponents() override;

    std::shared_ptr<ZQDetailDataSource> myDataSource() const { return myDataSource_; }
    QString orderID() const { return orderID_; }
    void setOrderID(const QString &orderID) { orderID_ = orderID; }
    const QVariantList &otherDataArray() const { return otherDataArray_; }
    // The newest "other"."log" of the answers so far (empty before one).
    const QVariantMap &newestLog() const { return newestLog_; }
    ZQDetailViewSourceDelegate *otherDataDelegate() const { return otherDataDelegate_.get(); }
    void setOtherDataDelegate(ZQDetailViewSourceDelegate *delegate) { otherDataDelegate_ = delegate; }

    void prepareCell(ZQBaseCell *cell, const kit::IndexPath &indexPath) override;
    void dataSourceDidFinish(OVDataSource *dataSource) override;

private:
    std::shared_ptr<ZQDetailDataSource> myDataSource_;
    QString orderID_;
    QVariantList otherDataArray_;
    QVariantMap newestLog_;
    kit::WeakRef<ZQDetailViewSourceDelegate> otherDataDelegate_;
};
