#include "ui/table/SyncedListSource.h"

#include "ui/table/SyncedListDataSource.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/network/OVNetworkTag.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Guard.h"
#include "kit/core/Values.h"

namespace {
namespace syncedlist {
const QString rowsKey = QStringLiteral("data");
const QStringList pageCountPath{QStringLiteral("other"), QStringLiteral("pageCount")};
} // namespace syncedlist
} // namespace

SyncedListSource::~SyncedListSource() = default;

ZQBaseTableViewSource::ParsedRows SyncedListSource::parseModelArray(const QVariantList &rows) const
{
    const QString component = rowComponent();
    return parseRows(rows, [&component](const QVariant &) { return component; });
}

void SyncedListSource::updateLoadMore(qint64 pageRows)
{
    const qint64 count = modelArray().size();
    setLoadMore(pageRows == kPageSize && count % kPageSize == 0);
}

void SyncedListSource::updateLoadMoreWithPageCount(qint64 pageCount, qint64 pageRows)
{
    // pageNumber() is still the page just received.
    setLoadMore(pageCount != 1 && pageCount != pageNumber() && pageRows > 0 && !modelArray().isEmpty());
}

void SyncedListSource::refreshDataSource()
{
    storedPageRead_ = false; // page 1 comes first
    ZQBaseTableViewSource::refreshDataSource();
}

void SyncedListSource::loadMoreDataSource()
{
    if (!SyncedListDataSource::incrementalMode()) {
        ZQBaseTableViewSource::loadMoreDataSource();
        return;
    }
    // Never inside the footer's own action, and once however often the footer asks.
    if (storedPageRead_) return;
    storedPageRead_ = true;
    kit::dispatchMain(kit::guard(weak_from_this(), [this] {
        if (!storedPageRead_) return;
        storedPageRead_ = false;
        appendStoredPage();
    }));
}

void SyncedListSource::dataSourceDidFinish(OVDataSource *dataSource)
{
    if (!dataSource) return;
    auto *synced = dynamic_cast<SyncedListDataSource *>(dataSource);
    if (synced && synced->sentIncremental() && dataSource->networkTag() == EZQNetworkRefreshTag)
        takeChanges(synced);
    else
        takePage(dataSource);
}

void SyncedListSource::takePage(OVDataSource *dataSource)
{
    const ParsedRows parsed = parseModelArray(kit::toList(kit::lookup(dataSource->data(), syncedlist::rowsKey)));
    if (dataSource->networkTag() == EZQNetworkRefreshTag) replaceRows(parsed);
    else appendRows(parsed);
    updateLoadMoreWithPageCount(kit::integerValue(kit::lookupPath(dataSource->data(), syncedlist::pageCountPath)),
                                parsed.rows.size());
    ZQBaseTableViewSource::dataSourceDidFinish(dataSource);
}

void SyncedListSource::takeChanges(SyncedListDataSource *dataSource)
{
    const auto db = ZQBidDBManager::shareDBManager();
    db->createOrUpdateWithArray(kit::toList(kit::lookup(dataSource->data(), syncedlist::rowsKey)), recordType());
    const std::optional<QVariantList> page = db->objectsForModel(recordType(), pageNumber(), kPageSize);
    // The next sync asks from when this one was sent, and only once its records are stored
    // (without a database nothing was).
    if (page && dataSource->syncSentAt().isValid())
        if (const auto history = ZQBiddingSettingManager::sharedManager()->userHistory())
            history->updateUserInfo(dataSource->syncSentAt(), syncMarkKey());
    const ParsedRows parsed = parseModelArray(page.value_or(QVariantList()));
    replaceRows(parsed);
    updateLoadMore(parsed.rows.size());
    ZQBaseTableViewSource::dataSourceDidFinish(dataSource);
}

QVariantList SyncedListSource::storedPage() const
{
    return ZQBidDBManager::shareDBManager()->objectsForModel(recordType(), pageNumber(), kPageSize).value_or(QVariantList());
}

void SyncedListSource::appendStoredPage()
{
    const ParsedRows parsed = parseModelArray(storedPage());
    appendRows(parsed);
    updateLoadMore(parsed.rows.size());
    ZQBaseTableViewSource::dataSourceDidFinish(dataSource().get());
}
