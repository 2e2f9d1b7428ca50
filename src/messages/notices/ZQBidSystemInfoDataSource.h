#pragma once

#include "ui/table/SyncedListDataSource.h"

// The call of the notice list: a page of the server's notices, or in incremental mode every
// notice changed since the merchant's notice mark.
class ZQBidSystemInfoDataSource : public SyncedListDataSource {
public:
    using SyncedListDataSource::SyncedListDataSource;

    QString pageUrl(qint64 page) const override;
    QString syncUrl(const QDateTime &since) const override;
    QDateTime syncMark() const override;
};
