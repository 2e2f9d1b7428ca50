#pragma once

#include "foundation/network/OVListDataSource.h"

#include <QString>

// The request of a detail page: one GET of loadRequestURL() for every load, under the list
// tags (2 for a refresh, which is every load of a detail page; 3 for a load more).
//
//   class ZQOrderDetailDataSource : public ZQDetailDataSource {
//       QString loadRequestURL() const override { return ZQBiddingURLProxy::orderDetailUrlByOrderId(detailID()); }
//   };
//   auto request = kit::make<ZQOrderDetailDataSource>(source->weak_from_this());
//   request->setDetailID(orderId);
//   request->refresh();
//
// Main thread only.
class ZQDetailDataSource : public OVListDataSource {
public:
    using OVListDataSource::OVListDataSource;

    // The bid or order id the request is for.
    QString detailID() const { return detailID_; }
    void setDetailID(const QString &detailID) { detailID_ = detailID; }
    // Hook: the full address built from detailID(). Empty here (nothing is sent).
    virtual QString loadRequestURL() const { return {}; }

    // Ignores the page number: a detail is one answer.
    void getPageWithNumber(qint64 number) override;
    void startRequest();

private:
    QString detailID_;
};
