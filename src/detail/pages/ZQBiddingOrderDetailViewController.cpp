/*
 * Runs the order detail page. It builds the table source for the page's order and turns the rows'
 * call-phone and cancel-order actions into usage-log events. The cancel action also pushes the
 * return page that matches the price model's return state. orderId() is the single source of the
 * id for the source, the request and the logs.
 */
#include "detail/pages/ZQBiddingOrderDetailViewController.h"

#include "detail/components/service/ZQBiddingBidPriceModel.h"
#include "detail/framework/ZQDetailDataSource.h"
#include "detail/pages/DetailTypes.h"
#include "detail/pages/ZQOrderDetailViewSource.h"

#include "ui/cells/ZQCellToControllerActionProtocal.h"
#include "ui/pages/PageFactory.h"
#include "ui/statistics/UsageEventRecord.h"

#include "foundation/log/ZQLogEventManager.h"
#include "foundation/log/ZQLogKey.h"
#include "foundation/storage/ZQContext.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"
#include "kit/ui/pages/NavigationController.h"

namespace {
namespace orderpage {
// Event type and code pairs for the two logged actions, plus the callStyle value sent with a call
// made from this page.
constexpr qint64 callLogType = 31;
const QString callLogCode = QStringLiteral("322");
constexpr qint64 returnLogType = 32;
const QString returnLogCode = QStringLiteral("320");
const QString callStyleDetail = QStringLiteral("1");
} // namespace orderpage
} // namespace

const QString ZQBiddingOrderDetailViewController::kAddEvidenceKey = QStringLiteral("addEvidence");

ZQBiddingOrderDetailViewController::~ZQBiddingOrderDetailViewController() = default;

QString ZQBiddingOrderDetailViewController::orderId() const
{
    // With a context, the id comes only from its "orderId" entry, even when that entry is empty;
    // the id the page was opened with is used only for a page made without a context.
    return context() ? contextValue(ZQDetailContextKey::orderId) : orderID();
}

std::shared_ptr<ZQDetailViewSource> ZQBiddingOrderDetailViewController::detailViewSource()
{
    auto source = kit::make<ZQOrderDetailViewSource>(this);
    source->setActionDelegate(this);
    source->setOrderID(orderId());
    // The request gets the same id so that its GET carries the orderId; when there is no data
    // source, the view source still gets the id.
    if (const auto request = source->myDataSource()) request->setDetailID(orderId());
    return source;
}

QString ZQBiddingOrderDetailViewController::returnPageClass(qint64 cancelOrderState)
{
    switch (cancelOrderState) {
    case ZQCancelOrderStateNotStarted: return QStringLiteral("ZQBidCancelNotStartViewController");
    case ZQCancelOrderStateApplicable: return QStringLiteral("ZQBidCancelOrderViewController");
    case ZQCancelOrderStateAddEvidence:
    case ZQCancelOrderStateApplied: return QStringLiteral("ZQBidCancelStatusViewController");
    // Any other state gives a null QString, which ActionFromView checks with isNull() so that it
    // pushes nothing.
    default: return {};
    }
}

void ZQBiddingOrderDetailViewController::ActionFromView(QWidget *, qint32 tag, const std::any &parameter)
{
    const auto *model = std::any_cast<std::shared_ptr<ZQBaseModel>>(&parameter);
    // Only a non-null model arriving with one of the two handled tags goes on; anything else
    // returns without logging.
    if (!model || !*model || (tag != ZQCellActionTagCallPhone && tag != ZQCellActionTagCancelOrder)) return;

    if (tag == ZQCellActionTagCallPhone) {
        QVariantMap record = UsageEventRecord::withUser(orderpage::callLogCode);
        record.insert(ZQLogKey::OrderId, orderId());
        // A missing orderState becomes 0 through integerValue and is then logged as text.
        record.insert(ZQLogKey::serviceState, QString::number(kit::integerValue(contextValue(ZQDetailContextKey::orderState))));
        record.insert(ZQLogKey::callStyle, orderpage::callStyleDetail);
        ZQLogEventManager::trackLogEventWithEventType(orderpage::callLogType, record);
        return;
    }

    QVariantMap record = UsageEventRecord::withUser(orderpage::returnLogCode);
    record.insert(ZQLogKey::OrderId, orderId());
    ZQLogEventManager::trackLogEventWithEventType(orderpage::returnLogType, record);
    // The return event is logged before the cast, so a model that is not a price model still
    // records event 320 but pushes nothing.
    const auto price = std::dynamic_pointer_cast<ZQBiddingBidPriceModel>(*model);
    if (!price) return;
    const qint64 state = price->cancelOrderStateValue();
    const QString pageClass = returnPageClass(state);
    if (pageClass.isNull()) return;
    auto context = std::make_shared<ZQContext>();
    context->contextDic().insert(ZQDetailContextKey::orderId, price->orderID());
    // Only the status page gets the flag: state 2 (AddEvidence) sends "1" and state 3 (Applied)
    // sends "0".
    if (state == ZQCancelOrderStateAddEvidence || state == ZQCancelOrderStateApplied)
        context->contextDic().insert(kAddEvidenceKey, state == ZQCancelOrderStateAddEvidence ? QStringLiteral("1") : QStringLiteral("0"));
    kit::NavigationController *nav = navigationController();
    // Nothing is pushed when PageFactory makes no page for the class name or when the page has no
    // navigation controller.
    if (const auto page = PageFactory::create(pageClass, context); page && nav) nav->pushPage(page, true);
}
