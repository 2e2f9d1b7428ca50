#pragma once

#include "foundation/network/OVListDataSource.h"

#include <QDateTime>
#include <QString>

// The call of a server list that comes in two modes (the system notices, the consumption
// records), chosen by the global incremental-pull switch at every request:
//   page mode         page `number` of the list (pageUrl());
//   incremental mode  everything changed since the signed-in merchant's mark (syncUrl() with
//                     syncMark()), whatever page is asked for.
// A list says only its addresses and where its mark is kept:
//
//   class ZQBidConsumeRecordDataSource : public SyncedListDataSource {
//       QString pageUrl(qint64 page) const override { return ZQBiddingURLProxy::consumeRecordWithPageNum(page); }
//       QString syncUrl(const QDateTime &since) const override { return ZQBiddingURLProxy::costRecordsWithTimestamp(since); }
//       QDateTime syncMark() const override { return user ? user->userCostRecordListFreshTimestamp() : QDateTime(); }
//   };
//
// The request remembers its mode, so that the answer is taken in the mode it was asked in and,
// in incremental mode, the mark can move to when it reached the server (by the server's clock)
// once the answer is stored (SyncedListSource). GET, the common header fields, no form fields.
// Main thread only.
class SyncedListDataSource : public OVListDataSource {
public:
    using OVListDataSource::OVListDataSource;

    // The global incremental-pull switch as it is now.
    static bool incrementalMode();

    // --- what a list says ---
    virtual QString pageUrl(qint64 page) const = 0;
    virtual QString syncUrl(const QDateTime &since) const = 0;
    // The signed-in merchant's mark (invalid or the distant past before the first sync).
    virtual QDateTime syncMark() const = 0;

    void getPageWithNumber(qint64 number) override;

    // Whether the request under way (or the last one) was an incremental one.
    bool sentIncremental() const { return sentIncremental_; }
    // When that incremental request reached the server, by the server's clock at the latest
    // (OVBaseRequest::serverTimeAtSend()); invalid for a page request.
    QDateTime syncSentAt() const { return sentIncremental_ ? request()->serverTimeAtSend() : QDateTime(); }

private:
    bool sentIncremental_ = false;
};
