#pragma once

#include "foundation/network/OVDataSource.h"

#include <QString>

// The grab call (tag 4): POST "/app/order/bidding" with the form {"bidId", "bidSource",
// "userState"} and the common header fields. Made by ZQBiddingRobOrderWrapper, its delegate.
//
//   auto ds = kit::make<ZQRobOrderDataSource>(wrapper, bidId, ZQRobSourcePopWindow, 0);
//   ds->startBid();   // -> dataSourceDidFinish (data() is the answer's "result") or dataSourceFailed
//
// A null bid id leaves "bidId" out of the form. Main thread only.
class ZQRobOrderDataSource : public OVDataSource {
public:
    ZQRobOrderDataSource(std::weak_ptr<OVDataSourceDelegate> delegate, const QString &bidID, qint64 robSource,
                         qint64 userState);

    void initSubObjects() override { setNetworkTag(EZQNetworkRobOrderTag); }

    QString bidID() const { return bidID_; }
    qint64 robSource() const { return robSource_; }
    qint64 userState() const { return userState_; }

    // The form as it is sent.
    QVariantMap grabForm() const;
    void startBid();

private:
    const QString bidID_;
    const qint64 robSource_;
    const qint64 userState_;
};
