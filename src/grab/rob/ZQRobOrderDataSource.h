#pragma once

#include "foundation/network/OVDataSource.h"

#include <QString>

// The grab call (tag 4): POST "/app/order/bidding" with the form {"bidId", "bidSource",
// "userState"}, the common header fields and the header "requestId", an id of this grab alone
// (a call that changes the server's state, OVBaseRequest::changesServerState).
// Made by ZQBiddingRobOrderWrapper, its delegate.
//
//   auto ds = kit::make<ZQRobOrderDataSource>(wrapper, bidId, ZQRobSourcePopWindow, 0);
//   ds->startBid();   // -> dataSourceDidFinish (data() is the answer's "result") or dataSourceFailed
//
// The request id lets the server tell a grab sent again (the network layer resends a request
// by itself when a kept-alive connection closes before the answer) from a new one: it charges
// once and answers the repeat with its first answer.
//
// The grab's own status decides the grab. An accepted envelope that also announces a newer
// build (2002) or another device's sign-in (2000) is still the grab's answer: it finishes as
// one, and that error waits in sideNotice() for the caller's standard reaction. An expired
// sign-in took nothing and fails as usual. A null bid id leaves "bidId" out of the form.
// Main thread only.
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

    kit::Error parseServerData(const QVariant &body) override;
    // The newer-build or other-device error that came with the last accepted answer; unset
    // when there was none.
    const kit::Error &sideNotice() const { return sideNotice_; }

private:
    const QString bidID_;
    const qint64 robSource_;
    const qint64 userState_;
    kit::Error sideNotice_;
};
