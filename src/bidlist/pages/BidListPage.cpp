/*
 * Implements the shared grabbable-bid list page: it sets up the table, source, header and footer
 * titles and empty views, then drives the refresh cycle. Leaving the page, or the window coming
 * back, records a Place: the top visible bid, its offset and a row count reaching a page past it.
 * The next refresh asks the source to keep that many rows, and once it finishes, returnTo scrolls
 * that bid's row back to the same offset. placingRows_ mutes in-sight reports while rows move, and
 * the visible rows are reported once afterwards. Banners coalesce into one header refresh, row
 * taps open the detail page, and grab taps start a ZQBiddingRobOrderWrapper.
 */
#include "bidlist/pages/BidListPage.h"

#include "bidlist/list/ZQBidModel.h"
#include "bidlist/list/ZQBidServiceListTableViewSource.h"

#include "grab/rob/RobOrderTypes.h"
#include "grab/rob/ZQBiddingRobOrderWrapper.h"

#include "ui/cells/ZQCellToControllerActionProtocal.h"
#include "ui/empty/ZQEmptyActionIndicatorView.h"
#include "ui/pages/PageFactory.h"
#include "ui/statistics/UsageEventRecord.h"

#include "foundation/log/ZQLogEventManager.h"
#include "foundation/log/ZQLogKey.h"
#include "foundation/messages/BidInSight.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/storage/ZQContext.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Registry.h"
#include "kit/system/ApplicationLifecycle.h"
#include "kit/system/Reporters.h"
#include "kit/ui/Style.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/pages/InputFence.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/table/RefreshControl.h"
#include "kit/ui/views/View.h"
#include "kit/ui/windows/Screen.h"

#include <algorithm>

namespace {

namespace bidListPageStyle {
const QColor background = kit::rgb(246, 247, 249);
constexpr double emptyRefreshRaise = 80; // the loading placeholder above the screen's centre
const QString emptyIcon = QStringLiteral("grabresult_icon");
} // namespace bidListPageStyle

const QString kAutoRefreshEvent = QStringLiteral("ZQBidLPAutoDownRefreshBtn");
const QString kOpenableEvent = QStringLiteral("ZQBidToDPRobable");
const QString kTakenEvent = QStringLiteral("ZQBidToDPEnrobable");
const QString kGrabbing = QStringLiteral("正在抢单...");
// Event type and code pairs for ZQLogEventManager: type 8 with "307" logs a row tap, and type 3
// with "303" logs a grab.
constexpr qint64 kOpenRowEventType = 8;
const QString kOpenRowEventCode = QStringLiteral("307");
constexpr qint64 kGrabEventType = 3;
const QString kGrabEventCode = QStringLiteral("303");
constexpr qint64 kBidDetail = 1;

} // namespace

const QString BidListPage::kWarningTitle = QStringLiteral("提示");
const QString BidListPage::kEmptyText = QStringLiteral("暂无订单数据\n别着急，新订单实时刷新中~");

BidListPage::BidListPage(qint64 userState, Texts texts) : userState_(userState), texts_(std::move(texts)) {}

BidListPage::~BidListPage() = default;

void BidListPage::viewDidLoad()
{
    ZQListBaseViewController::viewDidLoad();
    // The page is the connection's context object, so Qt drops the connection when the page is
    // destroyed.
    connect(kit::ApplicationLifecycle::shared().get(), &kit::ApplicationLifecycle::willEnterForeground, this,
            &BidListPage::windowCameBack);
    pageView()->setBackgroundColor(bidListPageStyle::background);
    setNeedHeader(true);
    setNeedFooter(true);
    kit::RefreshHeader *header = refreshHeader();
    // The idle title is shared by both pages, while the pulling and refreshing titles come from
    // the subclass's texts.
    header->setTitle(QStringLiteral("下拉刷新"), kit::RefreshState::Idle);
    header->setTitle(texts_.headerPulling, kit::RefreshState::Pulling);
    header->setTitle(texts_.headerRefreshing, kit::RefreshState::Refreshing);
    kit::LoadMoreFooter *footer = refreshFooter();
    footer->setTitle(QStringLiteral("点击或上拉加载更多"), kit::RefreshState::Idle);
    footer->setTitle(QStringLiteral("正在加载更多订单..."), kit::RefreshState::Refreshing);
    footer->setTitle(QStringLiteral("已经全部加载完毕"), kit::RefreshState::NoMoreData);
}

void BidListPage::initTableView()
{
    auto *table = new kit::TableView;
    table->setBackgroundColor(bidListPageStyle::background);
    table->setSeparatorStyle(kit::SeparatorStyle::None);
    table->setShowsVerticalScrollIndicator(true);
    table->setBounces(true);
    installTableView(table);
}

void BidListPage::initTableViewSource() { installTableViewSource(kit::make<ZQBidServiceListTableViewSource>(this)); }

void BidListPage::createAttachmentObject()
{
    const QSizeF screen = kit::Screen::size();
    setNeedEmptyRefresh(true);
    // The loading placeholder sits 80 points above the centre; for example, on an 800-high screen
    // its y is 400 - 80 = 320.
    setEmptyRefreshViewPosition({screen.width() / 2, screen.height() / 2 - bidListPageStyle::emptyRefreshRaise});
    auto *empty = new ZQEmptyActionIndicatorView;
    empty->setIcon(OVCommonTools::imageNamed(bidListPageStyle::emptyIcon));
    empty->setShowButton(false);
    empty->setText(kEmptyText);
    setEmptyIndicatorView(empty);
    // The relax page passes an emptyRaise of 0, which leaves its empty view at the screen's
    // centre.
    setEmptyIndicatorPosition({screen.width() / 2, screen.height() / 2 - texts_.emptyRaise});
}

void BidListPage::viewWillAppear(bool animated)
{
    ZQListBaseViewController::viewWillAppear(animated);
    // The popup is checked on every appearance, so it keeps returning until notifications are
    // allowed.
    if (!OVCommonTools::openNotification())
        kit::DialogPresenter::shared()->showPopup(kWarningTitle, texts_.warning, {QStringLiteral("确定")}, 0, {});
    // This uses the place that viewWillDisappear noted, so coming back from a detail page keeps
    // the rows down to where the merchant was.
    refreshInPlace();
}

void BidListPage::viewWillDisappear(bool animated)
{
    ZQListBaseViewController::viewWillDisappear(animated);
    rememberPlace();
}

void BidListPage::refreshInPlace()
{
    // If the cast fails, the refresh still runs, just without keeping extra rows.
    auto source = std::dynamic_pointer_cast<ZQBidServiceListTableViewSource>(tableViewSource());
    // leftAt_ is not cleared here; the finished or failed refresh clears it, and a successful one
    // also consumes it.
    if (leftAt_ && source) source->keepRowsAtNextRefresh(leftAt_->rows);
    refreshWithoutDrag();
    kit::Reporters::shared()->event(kAutoRefreshEvent, kAutoRefreshEvent);
}

void BidListPage::windowCameBack()
{
    if (!isShown()) return; // a page over it has the merchant's eyes; the list refreshes when it shows
    // The place and the snapshot are taken before refreshing, so both describe the list as the
    // merchant last saw it.
    rememberPlace();
    seenAtReturn_ = rowsInSight();
    refreshInPlace();
}

BidListPage::RowsInSight BidListPage::rowsInSight() const
{
    RowsInSight rows;
    kit::TableView *table = tableView();
    const auto source = tableViewSource();
    if (!table || !source) return rows;
    const double top = table->contentOffset().y();
    for (const kit::IndexPath &row : table->indexPathsForVisibleRows()) {
        const auto bid = std::dynamic_pointer_cast<ZQBidModel>(source->modelAt(row));
        // A row without a bid model gets a null id. Offsets are rounded, so 120.4 and 119.6 both
        // give 120, and equal layouts compare equal in tableSourceDidFinishRefresh.
        rows.append({bid ? bid->bidId() : QString(), qRound(table->rectForRow(row).top() - top)});
    }
    return rows;
}

bool BidListPage::isShown() const
{
    // Appearing counts as shown, so rows displayed during viewWillAppear's refresh are reported
    // too.
    return appearance() == kit::PageAppearance::Appeared || appearance() == kit::PageAppearance::Appearing;
}

void BidListPage::rememberPlace()
{
    // The place is reset first, so a list at its top, or one with no visible bid, leaves no stale
    // place behind.
    leftAt_.reset();
    kit::TableView *table = tableView();
    const auto source = tableViewSource();
    // An offset at or above the minimum, meaning at the top or pulled down, notes nothing.
    if (!table || !source || table->contentOffset().y() <= table->minimumContentOffset().y()) return;
    const double top = table->contentOffset().y();
    for (const kit::IndexPath &row : table->indexPathsForVisibleRows()) {
        const QRectF rect = table->rectForRow(row);
        const auto bid = std::dynamic_pointer_cast<ZQBidModel>(source->modelAt(row));
        // A row whose bottom is at or above the top edge is wholly hidden and is skipped, so the
        // first row at least partly on screen that holds a bid wins.
        if (rect.bottom() <= top || !bid) continue;
        const qsizetype pageSize = ZQBidServiceListTableViewSource::kPageSize;
        // onScreen is negative for a row cut by the edge; for example, a row top of 480 with an
        // offset of 500 gives -20. For row index 12, rows is 13 + kPageSize, capped at the current
        // model count.
        leftAt_ = Place{bid->bidId(), rect.top() - top, std::min(source->modelArray().size(), row.row + 1 + pageSize)};
        return;
    }
}

void BidListPage::tableSourceDidFinishRefresh(ZQBaseTableViewSource *source)
{
    // The new rows show where the table first lays them out, and move to the place the
    // merchant left before anything is drawn: only the rows there are in sight.
    placingRows_ = true;
    ZQListBaseViewController::tableSourceDidFinishRefresh(source);
    // std::exchange clears leftAt_, so a later plain refresh does not jump back. The placing runs
    // after the base class has taken in the new rows.
    if (const std::optional<Place> place = std::exchange(leftAt_, std::nullopt)) returnTo(*place);
    placingRows_ = false;
    if (kit::TableView *table = tableView()) {
        // Rows shown while they were being placed were muted in willDisplayCell, so each visible
        // row is reported here exactly once.
        for (const kit::IndexPath &row : table->indexPathsForVisibleRows()) reportInSight(row);
        // Rows that took the place of those the merchant saw as he came back, he has not seen.
        if (const std::optional<RowsInSight> seen = std::exchange(seenAtReturn_, std::nullopt); seen && *seen != rowsInSight())
            kit::InputFence::shared()->pageChanging(nullptr, table, kit::InputFence::Coming::ByItself);
    }
}

void BidListPage::willDisplayCell(kit::TableView *, kit::TableViewCell *, const kit::IndexPath &indexPath)
{
    // Rows drawn while placingRows_ is set are reported later, in tableSourceDidFinishRefresh.
    if (!placingRows_) reportInSight(indexPath);
}

void BidListPage::reportInSight(const kit::IndexPath &row) const
{
    const auto source = tableViewSource();
    // A report is made only when the page is shown and the row's model is a ZQBidModel.
    const auto bid = source && isShown() ? std::dynamic_pointer_cast<ZQBidModel>(source->modelAt(row)) : nullptr;
    if (bid) BidInSight::report(bid->bidId(), tableView());
}

void BidListPage::tableSourceRefreshError(ZQBaseTableViewSource *source, const kit::Error &error)
{
    leftAt_.reset(); // the rows shown stay, where they are
    // The snapshot is also dropped, so a later successful refresh does not compare against a stale
    // return.
    seenAtReturn_.reset();
    ZQListBaseViewController::tableSourceRefreshError(source, error);
}

void BidListPage::returnTo(const Place &place)
{
    kit::TableView *table = tableView();
    const auto source = tableViewSource();
    if (!table || !source) return;
    const ComponentTableSource::ModelList &models = source->modelArray();
    for (qsizetype i = 0; i < models.size(); ++i) {
        const auto bid = std::dynamic_pointer_cast<ZQBidModel>(models.at(i));
        // The first row in model order with the noted bid id is used; if none has it, the offset
        // stays where the refresh left it.
        if (!bid || bid->bidId() != place.bidId) continue;
        const kit::IndexPath row{0, int(i)};
        table->scrollToRow(row, kit::ScrollPosition::Top, false); // measures the rows around it
        // For example, a row top of 1400 with onScreen 30 gives y 1370. The clamp keeps the offset
        // in range, so a row near the end may stand lower than it did.
        const double y = table->rectForRow(row).top() - place.onScreen;
        table->setContentOffset(QPointF(table->contentOffset().x(), std::clamp(y, table->minimumContentOffset().y(),
                                                                            table->maximumContentOffset().y())));
        return;
    }
}

void BidListPage::refreshByBanner()
{
    // Every banner is logged as it comes; the refresh waits for the card's frame, and the
    // banners meanwhile join it, as a pull joins a header that is refreshing already.
    logDragToRefresh();
    kit::Reporters::shared()->event(kAutoRefreshEvent, kAutoRefreshEvent);
    // Three banners within one frame log and report three times but begin only one header refresh.
    if (bannerRefreshDue_) return;
    bannerRefreshDue_ = true;
    kit::dispatchAfterPendingPaint(this, [this] {
        // The flag is cleared before refreshing, so a banner arriving after this callback
        // schedules a new refresh.
        bannerRefreshDue_ = false;
        beginHeaderRefresh();
    });
}

void BidListPage::showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model)
{
    ZQListBaseViewController::showMessageBar(model);
    // A null model still reaches the base class, which decides what to show.
    if (!model) return;
    // Only new-bid and detain banners refresh the list; other content types are just shown.
    if (model->contentType() == ZQMessageContentNewBid || model->contentType() == ZQMessageContentDetain)
        refreshByBanner();
}

void BidListPage::didSelectRow(kit::TableView *, const kit::IndexPath &indexPath)
{
    const auto source = tableViewSource();
    const auto model = source ? std::dynamic_pointer_cast<ZQBidModel>(source->modelAt(indexPath)) : nullptr;
    if (!model) return;
    QVariantMap record = UsageEventRecord::withUser(kOpenRowEventCode);
    record.insert(ZQLogKey::s1, model->bidId());
    record.insert(ZQLogKey::grabOrderState, QString::number(model->bidStatus()));
    ZQLogEventManager::trackLogEventWithEventType(kOpenRowEventType, record);
    // Statuses other than open and taken report nothing here, though the log above still records
    // them.
    if (model->bidStatus() == ZQBidStateOpen)
        kit::Reporters::shared()->event(kOpenableEvent, kOpenableEvent);
    else if (model->bidStatus() == ZQBidStateTaken)
        kit::Reporters::shared()->event(kTakenEvent, kTakenEvent);

    auto context = std::make_shared<ZQContext>();
    context->setContextDic(
        {{QStringLiteral("bidId"), model->bidId()}, {QStringLiteral("userState"), QString::number(userState_)}});
    const auto detail = PageFactory::createDetail(kBidDetail, context);
    // Without a navigation controller or a detail page, the tap only logs.
    if (kit::NavigationController *nav = navigationController(); nav && detail) nav->pushPage(detail, true);
}

void BidListPage::ActionFromView(QWidget *, qint32 tag, const std::any &parameter)
{
    if (tag != ZQCellActionTagGrab) return;
    // The pointer form of any_cast returns null unless the parameter holds exactly a
    // shared_ptr<ZQBaseModel>, and then nothing happens.
    const auto *model = std::any_cast<std::shared_ptr<ZQBaseModel>>(&parameter);
    if (const auto bid = model ? std::dynamic_pointer_cast<ZQBidModel>(*model) : nullptr) grab(bid);
}

void BidListPage::grab(const std::shared_ptr<ZQBidModel> &model)
{
    if (ZQBiddingRobOrderWrapper::isGrabbing(model->bidId())) return; // a second tap while it is under way
    showIndicatorHUDView(kGrabbing);
    QVariantMap record = UsageEventRecord::withUser(kGrabEventCode);
    record.insert(ZQLogKey::modelState, QString::number(userState_));
    record.insert(ZQLogKey::s1, model->bidId());
    record.insert(ZQLogKey::grabOrderStyle, QString::number(ZQRobSourceList));
    ZQLogEventManager::trackLogEventWithEventType(kGrabEventType, record);

    // Assigning the new wrapper releases this page's hold on the previous one.
    robBidWrapper_ = kit::make<ZQBiddingRobOrderWrapper>(model->bidId(), qint64(ZQRobSourceList), userState_);
    robBidWrapper_->setController(this);
    robBidWrapper_->startBid();
}
