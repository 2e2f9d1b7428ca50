/*
 * Pages a server list through one list data source. It keeps the answer's rows together with one
 * model per row, and passes start, finish, failure and cancel to the page according to the call's
 * tag. A finished answer raises the page number and records that paging as the paging of the rows
 * shown. A failed or cancelled refresh puts that recorded paging back. storeSyncedRows() lets an
 * incremental sync move the user's mark only after its records are stored and read back.
 */
#include "ui/table/ZQBaseTableViewSource.h"

#include "ui/cells/ZQBaseCell.h"

#include "foundation/account/StandardErrorReaction.h"
#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/network/ErrorDomain.h"
#include "foundation/network/OVListDataSource.h"
#include "foundation/network/OVNetworkTag.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/ZQBaseModel.h"
#include "kit/core/Registry.h"
#include "kit/net/NetError.h"
#include "kit/ui/dialogs/DialogPresenter.h"

namespace {

// Key of the row list in both the kept dic_ and each server answer.
const QString kDataKey = QStringLiteral("data");

// The standard error reaction, plus the list sources' own alert for every other network error.
// True when one of them took the error.
bool reactToCommonFailure(const kit::Error &error)
{
    // The fallback shows the alert only for network-domain errors; other errors get no dialog
    // here.
    StandardErrorReaction::react(error, [](const kit::Error &other) {
        if (other.domain != kit::kNetworkErrorDomain) return;
        kit::DialogPresenter::shared()->showPopup(QStringLiteral("提示"), QStringLiteral("网络连接异常，请检查网络设置!"),
                                                  {QStringLiteral("好")}, 0, nullptr);
    });
    // The result comes from tellsFailure() and not from what react() did, so it agrees with the
    // static check a page can make.
    return ZQBaseTableViewSource::tellsFailure(error);
}

} // namespace

bool ZQBaseTableViewSource::tellsFailure(const kit::Error &error)
{
    return StandardErrorReaction::takes(error) || error.domain == kit::kNetworkErrorDomain;
}

ZQBaseTableViewSource::ZQBaseTableViewSource(ZQBaseTableViewSourceDelegate *delegate) : delegate_(delegate)
{
    kit::requireMade(this, "ZQBaseTableViewSource");
}

ZQBaseTableViewSource::~ZQBaseTableViewSource() = default;

void ZQBaseTableViewSource::initSubObject()
{
    // The data source is made first, then the component table; pageNumber_ starts at 1 for the
    // first refresh.
    dataSource_ = createDataSource();
    loadComponents();
    pageNumber_ = 1;
}

std::weak_ptr<OVDataSourceDelegate> ZQBaseTableViewSource::dataSourceDelegate()
{
    // shared_from_this() requires this to be owned by a std::shared_ptr; the cast only upcasts to
    // the delegate base.
    return std::static_pointer_cast<OVDataSourceDelegate>(shared_from_this());
}

// --- paging ---

void ZQBaseTableViewSource::refreshDataSource()
{
    if (!dataSource_) return;
    // A call still on its way ends first, heard under its own tag.
    dataSource_->endRunningCall();
    // Set before the refresh starts; if it fails or is cancelled, restoreShownPaging() brings back
    // the paging of the rows still shown.
    pageNumber_ = 1;
    loadMore_ = true;
    dataSource_->refresh();
}

void ZQBaseTableViewSource::loadMoreDataSource()
{
    // One call at a time. pageNumber_ is the next page to ask for: after page 1 is taken in it is
    // 2.
    if (!dataSource_ || dataSource_->isExecuting()) return;
    dataSource_->setNumber(pageNumber_);
    dataSource_->loadMore();
}

bool ZQBaseTableViewSource::isLoading() const { return dataSource_ && dataSource_->isExecuting(); }

bool ZQBaseTableViewSource::isRefreshing() const
{
    return isLoading() && dataSource_->networkTag() == EZQNetworkRefreshTag;
}

bool ZQBaseTableViewSource::loadCache() { return dataSource_ && dataSource_->loadCache(); }

void ZQBaseTableViewSource::cancel()
{
    if (dataSource_) dataSource_->cancel();
}

void ZQBaseTableViewSource::restoreShownPaging(OVDataSource *dataSource)
{
    // Only a refresh changes the paging before its answer, so only its failure or cancel needs
    // undoing; a load more raises pageNumber_ only once its answer is taken in.
    if (!dataSource || dataSource->networkTag() != EZQNetworkRefreshTag) return;
    pageNumber_ = shown_.pageNumber;
    loadMore_ = shown_.loadMore;
}

// --- rows ---

QVariantList ZQBaseTableViewSource::rows() const { return dic_.value(kDataKey).toList(); }

ZQBaseTableViewSource::ParsedRows
ZQBaseTableViewSource::parseRows(const QVariantList &rows, const std::function<QString(const QVariant &row)> &kindOf) const
{
    ParsedRows parsed;
    for (const QVariant &row : rows) {
        // Example: rows A, B, C whose kinds are "1", "" and an unknown "9" give a model for A
        // only. A missing kindOf drops every row, and rows and models stay paired index by index.
        ModelPtr model = detailModelWithName(kindOf ? kindOf(row) : QString());
        if (!model) continue;
        model->setDic(row);
        parsed.rows.append(row);
        parsed.models.append(std::move(model));
    }
    return parsed;
}

void ZQBaseTableViewSource::replaceRows(const ParsedRows &parsed)
{
    // Replaces the whole map, so keys other than "data" are dropped.
    dic_ = QVariantMap{{kDataKey, parsed.rows}};
    modelArray_ = parsed.models;
}

void ZQBaseTableViewSource::appendRows(const ParsedRows &parsed)
{
    appendData(QVariantMap{{kDataKey, parsed.rows}});
    appendModelArray(parsed.models);
}

void ZQBaseTableViewSource::appendData(const QVariantMap &answer)
{
    QVariantList all = rows();
    all.append(answer.value(kDataKey).toList());
    OVCommonTools::replaceDictionaryValue(dic_, all, kDataKey);
}

void ZQBaseTableViewSource::appendModelArray(const ModelList &models) { modelArray_.append(models); }

void ZQBaseTableViewSource::updateCellTypes()
{
    const qint64 count = modelArray_.size();
    for (qint64 i = 0; i < count; ++i)
        if (modelArray_.at(i)) modelArray_.at(i)->setCellType(ZQBaseCell::plainStyleWithIndex(i, count));
}

// --- table ---

int ZQBaseTableViewSource::numberOfRows(kit::TableView *, int section)
{
    if (section != 0) return 0;
    // The smaller of the two lists, so a row is never shown without its model.
    return int(std::min<qsizetype>(rows().size(), modelArray_.size()));
}

ComponentTableSource::ModelPtr ZQBaseTableViewSource::modelAt(const kit::IndexPath &indexPath) const
{
    if (indexPath.section != 0 || indexPath.row < 0) return nullptr;
    if (indexPath.row >= std::min<qsizetype>(rows().size(), modelArray_.size())) return nullptr;
    return modelArray_.at(indexPath.row);
}

kit::TableViewCell *ZQBaseTableViewSource::cellForRow(kit::TableView *table, const kit::IndexPath &indexPath)
{
    kit::TableViewCell *cell = ComponentTableSource::cellForRow(table, indexPath);
    // Applied on every cell made, so the table keeps the subclass's style.
    table->setSeparatorStyle(separatorStyle());
    return cell;
}

// --- answers ---

void ZQBaseTableViewSource::dataSourceWillStart(OVDataSource *dataSource)
{
    ZQBaseTableViewSourceDelegate *page = delegate();
    if (!page || !dataSource) return;
    // Calls with other tags start silently.
    if (dataSource->networkTag() == EZQNetworkRefreshTag) page->tableSourceDidStartRefresh(this);
    else if (dataSource->networkTag() == EZQNetworkLoadMoreTag) page->tableSourceDidStartLoadMore(this);
}

void ZQBaseTableViewSource::dataSourceDidFinish(OVDataSource *dataSource)
{
    // Keeps this source alive until the method returns, since the page may release it while being
    // told.
    const auto keep = shared_from_this(); // the page may let go of its source while it hears of it
    sizeingManager().clearCache();
    ++pageNumber_;
    // Example: a refresh sets page 1, its answer makes pageNumber_ 2, and shown_ becomes {2,
    // loadMore_} as the subclass left it.
    shown_ = Paging{pageNumber_, loadMore_};
    const qint64 tag = dataSource ? dataSource->networkTag() : 0;
    ZQBaseTableViewSourceDelegate *page = delegate();
    if (!page) return;
    if (tag == EZQNetworkRefreshTag) page->tableSourceDidFinishRefresh(this);
    else if (tag == EZQNetworkLoadMoreTag) page->tableSourceDidFinishLoadMore(this);
}

void ZQBaseTableViewSource::dataSourceFailed(OVDataSource *dataSource, const kit::Error &error)
{
    const auto keep = shared_from_this(); // a re-login drops the page that owns this source
    // Restored before the page hears of the failure, so a load more it starts from its callbacks
    // continues after the rows shown.
    restoreShownPaging(dataSource);
    const bool handled = reactToCommonFailure(error);
    if (!handled)
        if (ZQBaseTableViewSourceDelegate *page = delegate()) page->tableSourceHasError(this, error);
    // Read again after the reactions, because a re-login may have released the page.
    ZQBaseTableViewSourceDelegate *page = delegate(); // asked again: the page may be gone by now
    if (!page || !dataSource) return;
    if (dataSource->networkTag() == EZQNetworkRefreshTag) page->tableSourceRefreshError(this, error);
    else if (dataSource->networkTag() == EZQNetworkLoadMoreTag) page->tableSourceLoadMoreError(this, error);
}

void ZQBaseTableViewSource::dataSourceCancelled(OVDataSource *dataSource) { restoreShownPaging(dataSource); }

// Error code 0 with the unknown-error text.
void ZQBaseTableViewSource::rejectAnswer(OVDataSource *dataSource) { failAnswer(dataSource, appError(0, UnknownErrorText)); }

void ZQBaseTableViewSource::failAnswer(OVDataSource *dataSource, const kit::Error &error)
{
    // Qualified call, so a subclass override of dataSourceFailed() is bypassed.
    ZQBaseTableViewSource::dataSourceFailed(dataSource, error);
}

std::optional<QVariantList> ZQBaseTableViewSource::storeSyncedRows(OVDataSource *dataSource, const QVariantList &rows,
                                                                   qint64 recordType, const StoredPageReader &readPage,
                                                                   const QString &markKey, const QDateTime &sentAt)
{
    // Store first and read back second; the mark at 736 moves only when both succeed, so a failed
    // sync leaves it unchanged for the next request.
    kit::Error error = ZQBidDBManager::shareDBManager()->createOrUpdateWithArray(rows, recordType);
    std::optional<QVariantList> page;
    if (!error) page = readPage(&error);
    if (!page) {
        failAnswer(dataSource, error);
        return std::nullopt;
    }
    // An invalid sentAt, or no user history, leaves the mark unchanged while the page still comes
    // back.
    if (sentAt.isValid())
        if (const auto history = ZQBiddingSettingManager::sharedManager()->userHistory())
            history->updateUserInfo(sentAt, markKey);
    return page;
}
