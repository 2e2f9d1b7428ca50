/*
 * Supplies the bid page's request, its map from area key to component and its failure handling.
 * The request's id comes from the context's "bidId" when a context is set, and from the source's
 * own orderID() otherwise. A failure whose text matches kBidMissingText reports the requested bid
 * as gone, and only then does the base class pass the failure on.
 */
#include "detail/pages/ZQBidDetailViewSource.h"

#include "detail/pages/DetailTypes.h"
#include "detail/pages/ZQBidDetailDataSource.h"

#include "foundation/messages/BidsGone.h"
#include "foundation/network/ErrorDomain.h"
#include "foundation/storage/ZQContext.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"

const QString ZQBidDetailViewSource::kBidMissingText = QStringLiteral("订单不存在");

std::shared_ptr<ZQDetailDataSource> ZQBidDetailViewSource::detailDataSource()
{
    auto request = kit::make<ZQBidDetailDataSource>(dataSourceDelegate());
    // The page sets it again once it gave the source its context.
    const QVariant bidId = context_ ? context_->contextDic().value(ZQDetailContextKey::bidId) : QVariant();
    // With a context, a missing "bidId" gives an empty id rather than falling back to orderID(). A
    // numeric bidId such as 8801 becomes the text "8801" through kit::describe.
    request->setDetailID(context_ ? (bidId.isValid() ? kit::describe(bidId) : QString()) : orderID());
    return request;
}

ComponentTableSource::Components ZQBidDetailViewSource::registerComponents()
{
    return {
        {QStringLiteral("common_info_decorate_area"), QStringLiteral("ZQBiddingCommonInfo")},
        {QStringLiteral("common_info_decorate_project_area"), QStringLiteral("ZQBidDecoraProCommonInfo")},
        {QStringLiteral("common_info_decorate_part_area"), QStringLiteral("ZQBidDecoraPartCommonInfo")},
        {QStringLiteral("common_info_personal_register_area"), QStringLiteral("ZQBiddingPCRCommonInfo")},
        {QStringLiteral("common_info_international_register_area"), QStringLiteral("ZQBiddingICRCommonInfo")},
        {QStringLiteral("common_info_join_invest_area"), QStringLiteral("ZQBidJoinInvestCommonInfo")},
        {QStringLiteral("common_info_babySitter_area"), QStringLiteral("ZQBidBabySitterCommonInfo")},
        {QStringLiteral("common_info_washClean_area"), QStringLiteral("ZQBidWashCleanCommonInfo")},
        {QStringLiteral("common_info_order_area"), QStringLiteral("ZQBidCommonOrderCommonInfo")},
        {QStringLiteral("sumplyment_info_area"), QStringLiteral("ZQBiddingSummplymentInfo")},
        {QStringLiteral("sumplyment_info_join_invest_area"), QStringLiteral("ZQBidJoinInvestSummplymentInfo")},
        {QStringLiteral("time_fee_area"), QStringLiteral("ZQBiddingTimeAndFee")},
    };
}

void ZQBidDetailViewSource::dataSourceFailed(OVDataSource *dataSource, const kit::Error &error)
{
    // Told before the page hears of the failure: the page may go with it.
    if (error.domain == ZQERRORDOMAIN && error.localizedDescription == kBidMissingText && myDataSource())
        BidsGone::report({myDataSource()->detailID()});
    ZQDetailViewSource::dataSourceFailed(dataSource, error);
}
