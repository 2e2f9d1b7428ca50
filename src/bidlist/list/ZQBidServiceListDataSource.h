#pragma once

#include "foundation/network/OVListDataSource.h"

#include <QDateTime>
#include <QString>

// The call of the grabbable-bid list, "/api/getBids" (GET, no form), in the mode the
// incremental-pull switch (the global setting supportAutoIncr()) names at each request:
//  - keyset mode: the page after the row named by bidId(), pushId() and bidState() ("-1" each
//    for the first page): "/api/getBids?bidId=…&pushId=…&bidState=…";
//  - incremental mode: the bids changed since the signed-in merchant's bid-list time stamp:
//    "/api/getBids?timestamp=yyyy-MM-dd HH:mm:ss +0000" (percent-encoded).
// The page number the table source sets is never sent.
//
//   auto call = kit::make<ZQBidServiceListDataSource>(weakSource);
//   call->setBidId("-1"); call->setPushId("-1"); call->setBidState("-1");
//   call->refresh();   // -> dataSourceDidFinish(call), data()["data"] the rows
//
// Main thread only.
class ZQBidServiceListDataSource : public OVListDataSource {
public:
    using OVListDataSource::OVListDataSource;

    QString bidId() const { return bidId_; }
    void setBidId(const QString &bidId) { bidId_ = bidId; }
    QString pushId() const { return pushId_; }
    void setPushId(const QString &pushId) { pushId_ = pushId; }
    QString bidState() const { return bidState_; }
    void setBidState(const QString &bidState) { bidState_ = bidState; }

    // Sets the address of the mode in force and starts; `number` is not sent.
    void getPageWithNumber(qint64 number) override;

    // When the last request reached the server, by the server's clock at the latest
    // (OVBaseRequest::serverTimeAtSend()), if it was an incremental one; invalid otherwise. The
    // answer's rows are what changed up to then, so the next request asks from there.
    QDateTime incrementalRequestTime() const
    {
        return sentIncremental_ ? request()->serverTimeAtSend() : QDateTime();
    }

    // The incremental-pull switch as it stands now.
    static bool isIncremental();

private:
    QString bidId_ = QStringLiteral("-1");
    QString pushId_ = QStringLiteral("-1");
    QString bidState_ = QStringLiteral("-1");
    bool sentIncremental_ = false;
};
