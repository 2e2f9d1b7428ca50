#include "myorders/list/ZQBidMyOrderViewSource.h"

#include "myorders/list/ZQBidMyOrderDataSource.h"

#include "foundation/network/OVNetworkTag.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"

#include <QCoreApplication>

namespace {

const QString kOrderRowsKey = QStringLiteral("data");
const QString kOrderSyncTimestampKey = QStringLiteral("userOrderListFreshTimestamp");

// The component kind of a row: its integer "displayType" as text, 1 to 7; nothing otherwise.
// The texts are made once: a list of a thousand rows asks a thousand times.
QString orderKindOf(const QVariant &row)
{
    static const QString displayTypeKey = QStringLiteral("displayType");
    static const QString kinds[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                    QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};
    const qint64 type = kit::integerValue(kit::lookup(row, displayTypeKey));
    return type >= 1 && type <= 7 ? kinds[type - 1] : QString();
}

} // namespace

std::shared_ptr<OVListDataSource> ZQBidMyOrderViewSource::dataSource(qint64 state)
{
    auto call = kit::make<ZQBidMyOrderDataSource>(dataSourceDelegate());
    call->setState(state);
    return call;
}

std::optional<ZQBaseTableViewSource::ParsedRows>
ZQBidMyOrderViewSource::parseOrderCellModelArray(const QVariant &rows) const
{
    if (!kit::isList(rows)) return std::nullopt;
    return parseRows(rows.toList(), orderKindOf);
}

void ZQBidMyOrderViewSource::updateLoadMore()
{
    const qint64 count = modelArray().size();
    setLoadMore(count > 0 && count % kPageSize == 0);
}

void ZQBidMyOrderViewSource::updateLoadMoreWithPageCount(qint64 pageCount)
{
    // Only while the page just received is below the server's count: a count that shrank, or
    // an empty page past the end, stops the paging.
    setLoadMore(!modelArray().isEmpty() && pageNumber() < pageCount);
}

void ZQBidMyOrderViewSource::moreDataSource(qint64 state)
{
    if (!ZQBidMyOrderDataSource::incrementalMode()) {
        ZQBaseTableViewSource::loadMoreDataSource();
        return;
    }
    // Read on the next turn, never inside the footer's own action; once.
    if (!storedPageRead_.isActive()) storedPageRead_.start(0, [this, state] { loadStoredPage(state); });
}

void ZQBidMyOrderViewSource::refreshDataSource()
{
    storedPageRead_.stop();
    ZQBaseTableViewSource::refreshDataSource();
}

void ZQBidMyOrderViewSource::parseFinishDataWithSource(OVDataSource *ds, qint64 state)
{
    if (!ds) return;
    if (ZQBidMyOrderDataSource::incrementalMode())
        takeIncrementalAnswer(ds, state);
    else
        takePlainAnswer(ds);
}

void ZQBidMyOrderViewSource::takePlainAnswer(OVDataSource *ds)
{
    const auto parsed = parseOrderCellModelArray(kit::lookup(ds->data(), kOrderRowsKey));
    if (!parsed) {
        rejectAnswer(ds);
        return;
    }
    if (ds->networkTag() == EZQNetworkRefreshTag)
        showRows(*parsed);
    else if (ds->networkTag() == EZQNetworkLoadMoreTag)
        appendRows(*parsed);
    updateLoadMoreWithPageCount(
        kit::integerValue(kit::lookupPath(ds->data(), {QStringLiteral("other"), QStringLiteral("pageCount")})));
    updateCellTypes();
    ZQBaseTableViewSource::dataSourceDidFinish(ds);
}

void ZQBidMyOrderViewSource::takeIncrementalAnswer(OVDataSource *ds, qint64 state)
{
    if (ds->networkTag() != EZQNetworkRefreshTag) {
        // A page asked for before the switch was turned on: dropped, but the load more ends.
        if (ZQBaseTableViewSourceDelegate *page = delegate()) page->tableSourceDidFinishLoadMore(this);
        return;
    }
    const QVariant changed = kit::lookup(ds->data(), kOrderRowsKey);
    if (!kit::isList(changed)) {
        rejectAnswer(ds);
        return;
    }
    // The next sync asks from when this one was sent, once its rows are stored; orders that
    // could not be stored fail the sync and come again with the next one.
    const auto call = dynamic_cast<ZQBidMyOrderDataSource *>(ds);
    const std::optional<QVariantList> page = storeSyncedRows(
        ds, changed.toList(), ZQBidDBModelOrder, [this, state](kit::Error *error) { return storedPage(state, error); },
        kOrderSyncTimestampKey, call ? call->incrementalSentAt() : QDateTime());
    if (!page) return;
    showRows(parseRows(*page, orderKindOf));
    updateLoadMore();
    updateCellTypes();
    ZQBaseTableViewSource::dataSourceDidFinish(ds);
}

void ZQBidMyOrderViewSource::showRows(const ParsedRows &parsed)
{
    // The rows and models shown until now are let go once the new rows' frame is out: a
    // thousand of them take a millisecond or more to free, which the frame need not wait for.
    // Until then nothing reads them (the table asks only for the new ones).
    if (QCoreApplication *app = QCoreApplication::instance())
        kit::dispatchAfterPendingPaint(app, [rows = dic(), models = modelArray()] {});
    replaceRows(parsed);
}

std::optional<QVariantList> ZQBidMyOrderViewSource::storedPage(qint64 state, kit::Error *error) const
{
    return ZQBidDBManager::shareDBManager()->objectsForOrderModelWithState(state, pageNumber(), kPageSize, error);
}

void ZQBidMyOrderViewSource::loadStoredPage(qint64 state)
{
    kit::Error error;
    const std::optional<QVariantList> page = storedPage(state, &error);
    if (!page) {
        failAnswer(dataSource().get(), error);
        return;
    }
    appendRows(parseRows(*page, orderKindOf));
    updateLoadMore();
    updateCellTypes();
    ZQBaseTableViewSource::dataSourceDidFinish(dataSource().get());
}
