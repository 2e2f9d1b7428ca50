/*
 * Builds the service-mode bid list with service-mode pull texts and warning, and refreshes it when
 * a skipped banner carried a new bid.
 */
#include "bidlist/pages/ZQBiddingServiceStateViewController.h"

#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/storage/ZQBiddingUserSetting.h"

// The blank inside "接 收" is the service page's own.
const QString ZQBiddingServiceStateViewController::kWarning =
    QStringLiteral("您当前无法接 收消息，容易错过新订单。您可到手机设置-通知-Belvix中，开启所有消息通知。");

ZQBiddingServiceStateViewController::ZQBiddingServiceStateViewController()
    : BidListPage(ZQUserServiceTypeService, {.headerPulling = QStringLiteral("松开接收订单"),
                                             .headerRefreshing = QStringLiteral("正在接收订单..."),
                                             .warning = kWarning,
                                             .emptyRaise = 20})
{}

void ZQBiddingServiceStateViewController::skippedMessageBarModel(const std::shared_ptr<ZQMessageBarModel> &model)
{
    // A null model or any other banner kind is ignored, so skipping a grab-result banner does not
    // reload the list.
    if (model && model->contentType() == ZQMessageContentNewBid) refreshByBanner();
}
