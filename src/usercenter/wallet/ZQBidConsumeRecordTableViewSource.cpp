/*
 * Binds the consumption-record list to its parts: the data source that builds the addresses, one
 * registered component used for every row, the stored cost-record type and the key of the user's
 * sync timestamp.
 */
#include "usercenter/wallet/ZQBidConsumeRecordTableViewSource.h"

#include "usercenter/wallet/ZQBidConsumeRecordDataSource.h"

#include "foundation/storage/ZQBidDBManager.h"
#include "kit/core/Registry.h"

std::shared_ptr<OVListDataSource> ZQBidConsumeRecordTableViewSource::createDataSource()
{
    return kit::make<ZQBidConsumeRecordDataSource>(dataSourceDelegate());
}

ComponentTableSource::Components ZQBidConsumeRecordTableViewSource::registerComponents()
{
    return {{QStringLiteral("ZQBidConsumeRecord"), QStringLiteral("ZQBidConsumeRecord")}};
}

QString ZQBidConsumeRecordTableViewSource::rowComponent() const { return QStringLiteral("ZQBidConsumeRecord"); }
qint64 ZQBidConsumeRecordTableViewSource::recordType() const { return ZQBidDBModelCostRecord; }
// The key has the same name as the user accessor that the data source's syncMark reads.
QString ZQBidConsumeRecordTableViewSource::syncMarkKey() const { return QStringLiteral("userCostRecordListFreshTimestamp"); }
