/*
 * Supplies the order detail table with its request and with the map from each area key in the
 * response to the component name that renders it.
 */
#include "detail/pages/ZQOrderDetailViewSource.h"

#include "detail/pages/ZQOrderDetailDataSource.h"

#include "kit/core/Registry.h"

std::shared_ptr<ZQDetailDataSource> ZQOrderDetailViewSource::detailDataSource()
{
    // The request reports to the view source's data-source delegate.
    return kit::make<ZQOrderDetailDataSource>(dataSourceDelegate());
}

ComponentTableSource::Components ZQOrderDetailViewSource::registerComponents()
{
    // Each pair maps a key of the response's areas to a component name; the category-specific
    // order areas sit beside the shared service-type and price areas.
    return {
        {QStringLiteral("serviceType_area"), QStringLiteral("ZQBiddingServiceType")},
        {QStringLiteral("price_area"), QStringLiteral("ZQBiddingBidPrice")},
        {QStringLiteral("orderdetail_decorate_area"), QStringLiteral("ZQBiddingOrderDetail")},
        {QStringLiteral("orderdetail_decorate_project_area"), QStringLiteral("ZQBidDecoraProOrderDetail")},
        {QStringLiteral("orderdetail_decorate_part_area"), QStringLiteral("ZQBidDecoraPartOrderDetail")},
        {QStringLiteral("orderdetail_personal_register_area"), QStringLiteral("ZQBiddingPCROrderDetail")},
        {QStringLiteral("orderdetail_international_register_area"), QStringLiteral("ZQBiddingICROrderDetail")},
        {QStringLiteral("orderdetail_join_invest_area"), QStringLiteral("ZQBidJoinInvestOrderDetail")},
        {QStringLiteral("orderdetail_babySitter_area"), QStringLiteral("ZQBidBabySitterOrderDetail")},
        {QStringLiteral("orderdetail_washClean_area"), QStringLiteral("ZQBidWashCleanOrderDetail")},
        {QStringLiteral("orderdetail_order_area"), QStringLiteral("ZQBidCommonOrderDetail")},
    };
}
