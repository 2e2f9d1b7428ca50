#pragma once

#include "ui/table/SyncedListDataSource.h"

// The call of the consumption records: a page of the server's records, or in incremental
// mode every record changed since the merchant's record mark.
class ZQBidConsumeRecordDataSource : public SyncedListDataSource {
public:
    using SyncedListDataSource::SyncedListDataSource;

    QString pageUrl(qint64 page) const override;
    QString syncUrl(const QDateTime &since) const override;
    QDateTime syncMark() const override;
};
