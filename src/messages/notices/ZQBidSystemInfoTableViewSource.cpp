/*
 * Configures the synced notice list: the data source that fetches notices, the one row component,
 * the stored record type and the key of its sync mark.
 */
#include "messages/notices/ZQBidSystemInfoTableViewSource.h"

#include "messages/notices/ZQBidSystemInfoDataSource.h"

#include "foundation/storage/ZQBidDBManager.h"
#include "kit/core/Registry.h"

std::shared_ptr<OVListDataSource> ZQBidSystemInfoTableViewSource::createDataSource()
{
    return kit::make<ZQBidSystemInfoDataSource>(dataSourceDelegate());
}

ComponentTableSource::Components ZQBidSystemInfoTableViewSource::registerComponents()
{
    // The component is registered under its own name, and rowComponent() returns that same name,
    // so every row is drawn by it.
    return {{QStringLiteral("ZQBidSystemInfo"), QStringLiteral("ZQBidSystemInfo")}};
}

QString ZQBidSystemInfoTableViewSource::rowComponent() const { return QStringLiteral("ZQBidSystemInfo"); }
// ZQBidDBModelSysInfo picks the notice records out of the stored records.
qint64 ZQBidSystemInfoTableViewSource::recordType() const { return ZQBidDBModelSysInfo; }
QString ZQBidSystemInfoTableViewSource::syncMarkKey() const { return QStringLiteral("userSysInfoListFreshTimestamp"); }
