#include "ui/table/SyncedListSource.h"

#include "ui/table/SyncedListDataSource.h"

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
    // A row that is no object would be a row of empty texts: it makes no row at all.
    return parseRows(rows, [&component](const QVariant &row) { return kit::isDictionary(row) ? component : QString(); });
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
    // The next sync asks from when this one was sent, and only once its records are stored;
    // records that could not be stored fail the sync and come again with the next one.
    const std::optional<QVariantList> page =
        storeSyncedRows(dataSource, kit::toList(kit::lookup(dataSource->data(), syncedlist::rowsKey)), recordType(),
                        [this](kit::Error *error) { return storedPage(error); }, syncMarkKey(), dataSource->syncSentAt());
    if (!page) return;
    const ParsedRows parsed = parseModelArray(*page);
    replaceRows(parsed);
    updateLoadMore(parsed.rows.size());
    ZQBaseTableViewSource::dataSourceDidFinish(dataSource);
}

std::optional<QVariantList> SyncedListSource::storedPage(kit::Error *error) const
{
    return ZQBidDBManager::shareDBManager()->objectsForModel(recordType(), pageNumber(), kPageSize, error);
}

void SyncedListSource::appendStoredPage()
{
    kit::Error error;
    const std::optional<QVariantList> page = storedPage(&error);
    if (!page) {
        failAnswer(dataSource().get(), error);
        return;
    }
    const ParsedRows parsed = parseModelArray(*page);
    appendRows(parsed);
    updateLoadMore(parsed.rows.size());
    ZQBaseTableViewSource::dataSourceDidFinish(dataSource().get());
}
