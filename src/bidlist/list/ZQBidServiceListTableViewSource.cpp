#include "bidlist/list/ZQBidServiceListTableViewSource.h"

#include "bidlist/list/ZQBidModel.h"
#include "bidlist/list/ZQBidServiceListDataSource.h"

#include "foundation/network/OVNetworkTag.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"

namespace {

const QString kBidListNoKey = QStringLiteral("-1");
const QString kBidListTimestampKey = QStringLiteral("userBidListFreshTimestamp");

// A row's kind: its "displayType" as text (a number by its decimal text); nothing else names one.
QString bidListKindOf(const QVariant &row)
{
    const QVariant type = kit::lookup(row, QStringLiteral("displayType"));
    return kit::isString(type) || kit::isNumber(type) ? kit::describe(type) : QString();
}

} // namespace

std::shared_ptr<OVListDataSource> ZQBidServiceListTableViewSource::createDataSource()
{
    return kit::make<ZQBidServiceListDataSource>(dataSourceDelegate());
}

ComponentTableSource::Components ZQBidServiceListTableViewSource::registerComponents()
{
    return {
        {QStringLiteral("1"), QStringLiteral("ZQBidServiceDecoration")},
        {QStringLiteral("2"), QStringLiteral("ZQBidServiceIndividualIAC")},
        {QStringLiteral("3"), QStringLiteral("ZQBidServiceIAC")},
        {QStringLiteral("4"), QStringLiteral("ZQBidServiceJoinInvest")},
        {QStringLiteral("5"), QStringLiteral("ZQBidServiceBabySitter")},
        {QStringLiteral("6"), QStringLiteral("ZQBidServiceWashClean")},
        {QStringLiteral("7"), QStringLiteral("ZQBidServiceCommonOrder")},
    };
}

ZQBidServiceListDataSource *ZQBidServiceListTableViewSource::listDataSource() const
{
    return static_cast<ZQBidServiceListDataSource *>(dataSource().get());
}

// --- paging ---

void ZQBidServiceListTableViewSource::refreshDataSource()
{
    if (ZQBidServiceListDataSource *call = listDataSource()) {
        call->setBidId(kBidListNoKey);
        call->setPushId(kBidListNoKey);
        call->setBidState(kBidListNoKey);
        call->setNumber(1);
    }
    ZQBaseTableViewSource::refreshDataSource();
}

void ZQBidServiceListTableViewSource::loadMoreDataSource()
{
    ZQBidServiceListDataSource *call = listDataSource();
    if (!call || isLoading()) return;
    if (!ZQBidServiceListDataSource::isIncremental()) {
        const auto last = modelArray().isEmpty() ? nullptr : std::dynamic_pointer_cast<ZQBidModel>(modelArray().last());
        if (last) {
            call->setBidId(last->bidId());
            call->setPushId(last->pushId());
            call->setBidState(QString::number(last->bidStatus()));
        }
        ZQBaseTableViewSource::loadMoreDataSource();
        return;
    }
    // No request: the next page of the database, reported as the last request's answer (or,
    // when it cannot be read, as its failure: the rows stay and the footer is offered again).
    kit::Error error;
    const std::optional<QVariantList> page = databasePage(&error);
    if (!page) {
        failAnswer(call, error);
        return;
    }
    appendRows(parseBidCellModelArray(*page));
    updateLoadMore();
    updateCellTypes();
    ZQBaseTableViewSource::dataSourceDidFinish(call);
}

std::optional<QVariantList> ZQBidServiceListTableViewSource::databasePage(kit::Error *error) const
{
    return ZQBidDBManager::shareDBManager()->objectsForModel(ZQBidDBModelBid, pageNumber(), kPageSize, error);
}

// --- answers ---

void ZQBidServiceListTableViewSource::dataSourceDidFinish(OVDataSource *dataSource)
{
    const QVariant rows = kit::lookup(dataSource ? dataSource->data() : QVariant(), QStringLiteral("data"));
    if (!kit::isList(rows)) {
        rejectAnswer(dataSource);
        return;
    }
    if (ZQBidServiceListDataSource::isIncremental()) {
        takeIncrementalAnswer(dataSource, kit::toList(rows));
        return;
    }
    const ParsedRows parsed = parseBidCellModelArray(kit::toList(rows));
    if (dataSource->networkTag() == EZQNetworkRefreshTag)
        replaceRows(parsed);
    else if (dataSource->networkTag() == EZQNetworkLoadMoreTag)
        appendRows(parsed);
    updateLoadMore();
    updateCellTypes();
    ZQBaseTableViewSource::dataSourceDidFinish(dataSource);
}

void ZQBidServiceListTableViewSource::takeIncrementalAnswer(OVDataSource *dataSource, const QVariantList &rows)
{
    // A load more asked the server in keyset mode before the switch went on: its rows do not
    // belong to the database's pages.
    if (dataSource->networkTag() != EZQNetworkRefreshTag) {
        rejectAnswer(dataSource);
        return;
    }
    // The time stamp moves only once the rows are stored: the next refresh asks for what changed
    // since this request was sent (a change made while the answer travelled comes again), and a
    // sync whose rows could not be stored fails and is asked for again, never lost.
    const std::optional<QVariantList> page = storeSyncedRows(
        dataSource, rows, ZQBidDBModelBid, [this](kit::Error *error) { return databasePage(error); },
        kBidListTimestampKey, listDataSource()->incrementalRequestTime());
    if (!page) return;
    replaceRows(parseBidCellModelArray(*page));
    updateLoadMore();
    updateCellTypes();
    ZQBaseTableViewSource::dataSourceDidFinish(dataSource);
}

ZQBaseTableViewSource::ParsedRows
ZQBidServiceListTableViewSource::parseBidCellModelArray(const QVariantList &rows) const
{
    return parseRows(rows, bidListKindOf);
}

void ZQBidServiceListTableViewSource::updateLoadMore()
{
    const qsizetype count = modelArray().size();
    setLoadMore(count > 0 && count % kPageSize == 0);
}
