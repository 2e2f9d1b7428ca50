#pragma once

#include "ui/table/SyncedListSource.h"

// The rows of the consumption records, one ZQBidConsumeRecordModel per record (the server's
// pages, or the stored records of the merchant's object database in incremental mode).
class ZQBidConsumeRecordTableViewSource : public SyncedListSource {
public:
    using SyncedListSource::SyncedListSource;

    std::shared_ptr<OVListDataSource> createDataSource() override;
    Components registerComponents() override;
    QString rowComponent() const override;
    qint64 recordType() const override;
    QString syncMarkKey() const override;
};
