#include "bidlist/list/ZQBidServiceListTableViewSource.h"

#include "bidlist/list/ZQBidModel.h"
#include "bidlist/list/ZQBidServiceListDataSource.h"

#include "foundation/network/OVNetworkTag.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "kit/core/Clock.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Guard.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"

#include <QSet>

namespace {

const QString kBidListNoKey = QStringLiteral("-1");
const QString kBidListTimestampKey = QStringLiteral("userBidListFreshTimestamp");

// A row's kind: its "displayType" as text (a number by its decimal text); nothing else names one.
QString bidListKindOf(const QVariant &row)
{
    const QVariant type = kit::lookup(row, QStringLiteral("displayType"));
    return kit::isString(type) || kit::isNumber(type) ? kit::describe(type) : QString();
}

// A row's bid id as the rows' models and the pushes read it; empty when it has none.
QString bidListIdOf(const QVariant &row)
{
    const QVariant id = kit::lookup(row, QStringLiteral("bidId"));
    return kit::isEmptyValue(id) ? QString() : kit::describe(id);
}

QStringList bidListIds(const QVariantList &rows)
{
    QStringList ids;
    for (const QVariant &row : rows) ids << bidListIdOf(row);
    return ids;
}

// A row taken: its "bidState" as the rows' models read it is not open (0).
bool bidListTaken(const QVariant &row) { return kit::integerValue(kit::lookup(row, QStringLiteral("bidState"))) != 0; }

QStringList bidListTakenIds(const QVariantList &rows)
{
    QStringList taken;
    for (const QVariant &row : rows)
        if (bidListTaken(row)) taken << bidListIdOf(row);
    return taken;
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
    confirming_ = false;
    keepRows_ = std::exchange(keepAsked_, 0);
    gathered_ = {};
    gatheredPages_ = 0;
    ++refreshes_;
    asked_ = {};
    asked_.askedAt = kit::Clock::shared()->monotonicSeconds();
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
    // A refresh bringing back the rows shown asks for its pages itself, between its calls too, and
    // so does a load more confirming an empty page.
    if (!call || isLoading() || keepRows_ > 0 || confirming_) return;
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
    reportDatabaseTop(pageNumber());
    ZQBaseTableViewSource::dataSourceDidFinish(call);
}

std::optional<QVariantList> ZQBidServiceListTableViewSource::databasePage(kit::Error *error, qint64 pages) const
{
    if (pages > 1) return ZQBidDBManager::shareDBManager()->objectsForModel(ZQBidDBModelBid, 1, kPageSize * pages, error);
    return ZQBidDBManager::shareDBManager()->objectsForModel(ZQBidDBModelBid, pageNumber(), kPageSize, error);
}

void ZQBidServiceListTableViewSource::gatherKeptRows(OVDataSource *dataSource, const ParsedRows &page)
{
    gathered_.rows.append(page.rows);
    gathered_.models.append(page.models);
    ++gatheredPages_;
    const qsizetype count = gathered_.models.size();
    const bool more = count > 0 && count % kPageSize == 0 && !page.models.isEmpty();
    const auto last = std::dynamic_pointer_cast<ZQBidModel>(gathered_.models.isEmpty() ? nullptr : gathered_.models.last());
    if (count >= keepRows_ || !more || !last) {
        keepRows_ = 0;
        replaceRows(std::exchange(gathered_, {}));
        showListTop(asked_, false);
        finishKeptRefresh(dataSource, std::exchange(gatheredPages_, 0));
        return;
    }
    // The next page after the last row gathered, on the next turn (this call is still ending).
    kit::dispatchMain(kit::guard(weak_from_this(), [this, refresh = refreshes_, bidId = last->bidId(),
                                                    pushId = last->pushId(), state = last->bidStatus()] {
        ZQBidServiceListDataSource *call = listDataSource();
        if (refresh != refreshes_ || keepRows_ == 0 || !call) return; // a refresh of its own since
        call->setBidId(bidId);
        call->setPushId(pushId);
        call->setBidState(QString::number(state));
        call->setNumber(pageNumber() + gatheredPages_);
        call->loadMore();
    }));
}

void ZQBidServiceListTableViewSource::finishKeptRefresh(OVDataSource *dataSource, qint64 pages)
{
    updateLoadMore();
    updateCellTypes();
    // The base moves on by one page; the refresh brought `pages`.
    setPageNumber(pageNumber() + std::max<qint64>(0, pages - 1));
    dataSource->setNetworkTag(EZQNetworkRefreshTag);
    ZQBaseTableViewSource::dataSourceDidFinish(dataSource);
}

// --- answers ---

void ZQBidServiceListTableViewSource::dataSourceWillStart(OVDataSource *dataSource)
{
    if ((keepRows_ > 0 && gatheredPages_ > 0) || confirming_) return;
    ZQBaseTableViewSource::dataSourceWillStart(dataSource);
}

void ZQBidServiceListTableViewSource::dataSourceDidFinish(OVDataSource *dataSource)
{
    const QVariant rows = kit::lookup(dataSource ? dataSource->data() : QVariant(), QStringLiteral("data"));
    const bool gathering = keepRows_ > 0 && gatheredPages_ > 0;
    const bool confirmation = std::exchange(confirming_, false);
    if (!kit::isList(rows) || (gathering && ZQBidServiceListDataSource::isIncremental())) {
        endKeptRefresh(dataSource);
        rejectAnswer(dataSource);
        return;
    }
    if (ZQBidServiceListDataSource::isIncremental()) {
        takeIncrementalAnswer(dataSource, kit::toList(rows));
        return;
    }
    QVariantList page = kit::toList(rows);
    BidsGone::report(bidListTakenIds(page));
    // The rows down to this page are the whole list when it is shorter than a page and was asked
    // for from the top, or after a row the server still lists: it lists nothing after a row it no
    // longer lists, so an empty page after a row proves nothing, and is asked again from the row
    // before that one.
    const bool fromTop = dataSource->networkTag() == EZQNetworkRefreshTag && gatheredPages_ == 0;
    const bool whole = page.size() < kPageSize && (fromTop || !page.isEmpty());
    if (confirmation) {
        page = rowsNotHeld(page);
    } else if (page.isEmpty() && !fromTop && confirmEmptyPage()) {
        return;
    }
    noteKeysetRows(dataSource, page, whole);
    const ParsedRows parsed = parseBidCellModelArray(page);
    if (keepRows_ > 0 && (dataSource->networkTag() == EZQNetworkRefreshTag || gatheredPages_ > 0)) {
        gatherKeptRows(dataSource, parsed);
        return;
    }
    if (dataSource->networkTag() == EZQNetworkRefreshTag) {
        replaceRows(parsed);
        showListTop(asked_, false);
    } else if (dataSource->networkTag() == EZQNetworkLoadMoreTag) {
        appendRows(parsed);
        if (shown_ && !shownFromDatabase_) BidsGone::reportListTop(*shown_);
    }
    updateLoadMore();
    updateCellTypes();
    ZQBaseTableViewSource::dataSourceDidFinish(dataSource);
}

bool ZQBidServiceListTableViewSource::confirmEmptyPage()
{
    const ModelList &held = keepRows_ > 0 ? gathered_.models : modelArray();
    const auto before = held.size() < 2 ? nullptr : std::dynamic_pointer_cast<ZQBidModel>(held.at(held.size() - 2));
    if (!before) return false;
    confirming_ = true;
    // On the next turn: this call is still ending.
    kit::dispatchMain(kit::guard(weak_from_this(), [this, refresh = refreshes_, bidId = before->bidId(),
                                                    pushId = before->pushId(), state = before->bidStatus()] {
        ZQBidServiceListDataSource *call = listDataSource();
        if (refresh != refreshes_ || !confirming_ || !call) return; // a refresh of its own since
        call->setBidId(bidId);
        call->setPushId(pushId);
        call->setBidState(QString::number(state));
        call->loadMore();
    }));
    return true;
}

QVariantList ZQBidServiceListTableViewSource::rowsNotHeld(const QVariantList &rows) const
{
    const QStringList heldIds = bidListIds(keepRows_ > 0 ? gathered_.rows : this->rows());
    const QSet<QString> held(heldIds.cbegin(), heldIds.cend());
    QVariantList fresh;
    for (const QVariant &row : rows)
        if (!held.contains(bidListIdOf(row))) fresh << row;
    return fresh;
}

void ZQBidServiceListTableViewSource::noteKeysetRows(OVDataSource *dataSource, const QVariantList &rows, bool whole)
{
    // Keyset pages go on after the last row shown, whatever came or went above it since the
    // refresh: a load more's rows go on from those shown (under the refresh's time).
    const bool firstPage = dataSource->networkTag() == EZQNetworkRefreshTag && gatheredPages_ == 0;
    const bool refreshPage = firstPage || (keepRows_ > 0 && gatheredPages_ > 0);
    BidsGone::ListTop *top = refreshPage ? &asked_ : nullptr;
    if (!refreshPage && dataSource->networkTag() == EZQNetworkLoadMoreTag && shown_ && !shownFromDatabase_)
        top = &*shown_;
    if (!top) return;
    top->rows << bidListIds(rows);
    top->whole = whole;
}

void ZQBidServiceListTableViewSource::showListTop(const BidsGone::ListTop &top, bool fromDatabase)
{
    shown_ = top;
    shownFromDatabase_ = fromDatabase;
    BidsGone::reportListTop(top);
}

void ZQBidServiceListTableViewSource::reportDatabaseTop(qint64 pages)
{
    // Only after a sync: the database holds every bid offered before that was asked for. Read
    // afresh rather than taken from the rows shown: a grab deletes its bid's record, and the
    // pages read after that skip a row.
    if (!shown_ || !shownFromDatabase_) return;
    const auto rows = ZQBidDBManager::shareDBManager()->objectsForModel(ZQBidDBModelBid, 1, kPageSize * pages);
    if (rows) showListTop({bidListIds(*rows), rows->size() < pages * kPageSize, shown_->askedAt}, true);
}

void ZQBidServiceListTableViewSource::takeIncrementalAnswer(OVDataSource *dataSource, const QVariantList &rows)
{
    // A load more asked the server in keyset mode before the switch went on: its rows do not
    // belong to the database's pages.
    if (dataSource->networkTag() != EZQNetworkRefreshTag) {
        rejectAnswer(dataSource);
        return;
    }
    BidsGone::report(bidListTakenIds(rows));
    // The time stamp moves only once the rows are stored: the next refresh asks for what changed
    // since this request was sent (a change made while the answer travelled comes again), and a
    // sync whose rows could not be stored fails and is asked for again, never lost.
    const qint64 pages = std::max<qint64>(1, (std::exchange(keepRows_, 0) + kPageSize - 1) / kPageSize);
    const std::optional<QVariantList> page = storeSyncedRows(
        dataSource, rows, ZQBidDBModelBid, [this, pages](kit::Error *error) { return databasePage(error, pages); },
        kBidListTimestampKey, listDataSource()->incrementalRequestTime());
    if (!page) return;
    replaceRows(parseBidCellModelArray(*page));
    showListTop({bidListIds(*page), page->size() < pages * kPageSize, asked_.askedAt}, true);
    finishKeptRefresh(dataSource, pages);
}

void ZQBidServiceListTableViewSource::dataSourceFailed(OVDataSource *dataSource, const kit::Error &error)
{
    // A confirmation that failed proves nothing: its call fails, and the next load more asks after
    // the last row shown again.
    confirming_ = false;
    endKeptRefresh(dataSource);
    ZQBaseTableViewSource::dataSourceFailed(dataSource, error);
}

void ZQBidServiceListTableViewSource::dataSourceCancelled(OVDataSource *dataSource)
{
    confirming_ = false;
    ZQBaseTableViewSource::dataSourceCancelled(dataSource);
}

void ZQBidServiceListTableViewSource::endKeptRefresh(OVDataSource *dataSource)
{
    // A page after the first of a refresh keeping rows: its end is the refresh's (which fails,
    // and the rows shown stay).
    if (dataSource && keepRows_ > 0 && gatheredPages_ > 0) dataSource->setNetworkTag(EZQNetworkRefreshTag);
    keepRows_ = 0;
    gathered_ = {};
    gatheredPages_ = 0;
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
