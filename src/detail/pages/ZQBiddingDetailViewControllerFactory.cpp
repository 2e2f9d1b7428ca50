/*
 * Maps a detail type to a detail page, built either from a context or from an id. The two
 * dispatchers switch on the type and hand off to the four makers, and each maker builds the bid or
 * order page with kit::make and returns it as the common base pointer. An unknown type yields
 * nullptr, so callers must check the result before pushing it.
 */
#include "detail/pages/ZQBiddingDetailViewControllerFactory.h"

#include "detail/pages/DetailTypes.h"
#include "detail/pages/ZQBiddingBidDetailViewController.h"
#include "detail/pages/ZQBiddingOrderDetailViewController.h"

#include "foundation/storage/ZQContext.h"
#include "kit/core/Registry.h"

std::shared_ptr<ZQDetailBaseViewController>
ZQBiddingDetailViewControllerFactory::createDetailViewControllerByDetailType(qint64 type, const std::shared_ptr<ZQContext> &context)
{
    // Type 1 (ZQDetailTypeBid) goes to the bid page and type 2 to the order page; type 7, for
    // example, falls to the default and returns nullptr without building anything.
    switch (type) {
    case ZQDetailTypeBid: return createBidDetailVCByContext(context);
    case ZQDetailTypeOrder: return createOrderDetailVCByContext(context);
    default: return nullptr;
    }
}

std::shared_ptr<ZQDetailBaseViewController>
ZQBiddingDetailViewControllerFactory::createDetailViewControllerByDetailType(qint64 type, const QString &detailID)
{
    // The id is passed on unchecked, so an empty id still makes a page of a known type.
    switch (type) {
    case ZQDetailTypeBid: return createBidDetailVCByBidID(detailID);
    case ZQDetailTypeOrder: return createOrderDetailVCByOrderID(detailID);
    default: return nullptr;
    }
}

std::shared_ptr<ZQDetailBaseViewController>
ZQBiddingDetailViewControllerFactory::createBidDetailVCByContext(const std::shared_ptr<ZQContext> &context)
{
    return kit::make<ZQBiddingBidDetailViewController>(context);
}

std::shared_ptr<ZQDetailBaseViewController>
ZQBiddingDetailViewControllerFactory::createOrderDetailVCByContext(const std::shared_ptr<ZQContext> &context)
{
    return kit::make<ZQBiddingOrderDetailViewController>(context);
}

std::shared_ptr<ZQDetailBaseViewController> ZQBiddingDetailViewControllerFactory::createBidDetailVCByBidID(const QString &bidId)
{
    return kit::make<ZQBiddingBidDetailViewController>(bidId);
}

std::shared_ptr<ZQDetailBaseViewController>
ZQBiddingDetailViewControllerFactory::createOrderDetailVCByOrderID(const QString &orderId)
{
    return kit::make<ZQBiddingOrderDetailViewController>(orderId);
}
