#pragma once

#include "ui/table/SyncedListSource.h"

// The rows of the notice list, one ZQBidSystemInfoModel per notice (the server's pages, or the
// stored notices of the merchant's object database in incremental mode).
class ZQBidSystemInfoTableViewSource : public SyncedListSource {
public:
    using SyncedListSource::SyncedListSource;

    std::shared_ptr<OVListDataSource> createDataSource() override;
    Components registerComponents() override;
    QString rowComponent() const override;
    qint64 recordType() const override;
    QString syncMarkKey() const override;
};
