/*
 * Runs the bid detail page. It builds the bid table source with the page's context, adds the grab
 * bar when the first answer with extras arrives and refreshes the bar on each later one. A tap on
 * the bar becomes a grab of the chosen bid. The bid id comes from the context when there is one
 * and from orderID() otherwise, while a grab prefers the id logged by the newest answer.
 */
#include "detail/pages/ZQBiddingBidDetailViewController.h"

#include "detail/pages/DetailTypes.h"
#include "detail/pages/ZQBidDetailViewSource.h"
#include "detail/pages/ZQBiddingBottomView.h"
#include "detail/framework/ZQDetailDataSource.h"

#include "grab/rob/RobOrderTypes.h"
#include "grab/rob/ZQBiddingRobOrderWrapper.h"

#include "ui/statistics/UsageEventRecord.h"

#include "foundation/log/ZQLogEventManager.h"
#include "foundation/log/ZQLogKey.h"
#include "foundation/messages/BidInSight.h"
#include "kit/core/Guard.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"
#include "kit/system/Reporters.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/table/TableView.h"

namespace {
namespace bidpage {
const QString grabEvent = QStringLiteral("ZQBidDPRobBtn");
constexpr qint64 grabLogType = 4;
const QString grabLogCode = QStringLiteral("306");
const QString noBidNotice = QStringLiteral("订单信息有误，请稍后再试");
} // namespace bidpage
} // namespace

ZQBiddingBidDetailViewController::~ZQBiddingBidDetailViewController() = default;

void ZQBiddingBidDetailViewController::viewDidLoad()
{
    ZQDetailBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("详情"));
    // The bottom inset lets the last rows scroll clear of the bar, which overlays the bottom edge
    // of the page.
    if (kit::TableView *table = tableView()) table->setContentInset({0, 0, kBottomInset, 0});
}

void ZQBiddingBidDetailViewController::viewDidAppear(bool animated)
{
    ZQDetailBaseViewController::viewDidAppear(animated);
    BidInSight::report(context() ? contextValue(ZQDetailContextKey::bidId) : orderID(), view());
}

std::shared_ptr<ZQDetailViewSource> ZQBiddingBidDetailViewController::detailViewSource()
{
    auto source = kit::make<ZQBidDetailViewSource>(this);
    source->setContext(context());
    const QString bidId = context() ? contextValue(ZQDetailContextKey::bidId) : orderID();
    // The request was made while the source was constructed, before setContext(), so its id is set
    // again here from the page's context.
    if (const auto request = source->myDataSource()) request->setDetailID(bidId);
    return source;
}

void ZQBiddingBidDetailViewController::otherDataDidResoulved()
{
    ZQDetailViewSource *source = detailSource();
    if (!source) return;
    // The bar is made once, and later answers only reconfigure it. Because QPointer becomes null
    // if the widget is destroyed, a new bar would then be made.
    if (!bottomView_) {
        bottomView_ = new ZQBiddingBottomView;
        bottomView_->addTarget(kit::guard(this, [this] { robBidAction(); }));
        if (kit::View *v = pageView()) v->addSubview(bottomView_);
        else bottomView_->setParent(view());
        makeBottomViewConstains();
    }
    // Passes the whole array; the bar reads only its last entry.
    bottomView_->configWithAraray(source->otherDataArray());
}

void ZQBiddingBidDetailViewController::makeBottomViewConstains()
{
    QWidget *v = view();
    kit::makeConstraints(bottomView_, [&](kit::ConstraintMaker &make) {
        make.bottom().equalTo(kit::bottomOf(v));
        make.left().equalTo(kit::leftOf(v));
        make.right().equalTo(kit::rightOf(v));
        make.height().equalTo(ZQBiddingBottomView::kHeight);
    });
}

QString ZQBiddingBidDetailViewController::grabBidId() const
{
    if (ZQDetailViewSource *source = detailSource()) {
        const QVariant logged = source->newestLog().value(QStringLiteral("bidID"));
        // An empty or missing "bidID" falls back to the page's own id; a log {"bidID": 8801} grabs
        // "8801".
        if (!kit::isEmptyValue(logged)) return kit::describe(logged);
    }
    return context() ? contextValue(ZQDetailContextKey::bidId) : orderID();
}

void ZQBiddingBidDetailViewController::robBidAction()
{
    const QString bidId = grabBidId();
    if (bidId.isEmpty()) {
        showHUDView(bidpage::noBidNotice);
        return;
    }
    kit::Reporters::shared()->event(bidpage::grabEvent, bidpage::grabEvent);
    // The event is reported before this check, so a repeated tap during a grab is still counted
    // but starts nothing.
    if (ZQBiddingRobOrderWrapper::isGrabbing(bidId)) return; // a second tap while it is under way
    showIndicatorHUDView(QStringLiteral("正在抢单..."));
    // Without a userState in the context this is 0, the service mode.
    const qint64 userState = kit::integerValue(contextValue(ZQDetailContextKey::userState));
    QVariantMap record = UsageEventRecord::withUser(bidpage::grabLogCode);
    record.insert(ZQLogKey::s1, bidId);
    record.insert(ZQLogKey::modelState, QString::number(userState));
    record.insert(ZQLogKey::grabOrderStyle, QString::number(ZQRobSourceDetail));
    ZQLogEventManager::trackLogEventWithEventType(bidpage::grabLogType, record);

    // Each grab makes a new wrapper. Holding it in robWrapper_ keeps it alive while the grab runs
    // and releases the previous one.
    robWrapper_ = kit::make<ZQBiddingRobOrderWrapper>(bidId, qint64(ZQRobSourceDetail), userState);
    robWrapper_->setController(this);
    robWrapper_->startBid();
}
