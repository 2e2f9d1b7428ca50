/*
 * Wires the detail feature into the app's shared registries. It pairs each detail model type with
 * its cell type under a string stem in the component registry, then makes PageFactory create
 * detail pages through the bidding detail factory. Each stem string is the class name without its
 * Model or Cell ending, odd spellings such as Summplyment and Industy kept as they stand. The
 * common-information classes pass the same stem to DetailComponentSpec::named, so a stem spelt
 * differently here and there would leave a card with the empty spec.
 */
#include "detail/DetailRegistration.h"

#include "detail/components/commoninfo/ZQBidBabySitterCommonInfoCell.h"
#include "detail/components/commoninfo/ZQBidBabySitterCommonInfoModel.h"
#include "detail/components/commoninfo/ZQBidDecoraPartCommonInfoCell.h"
#include "detail/components/commoninfo/ZQBidDecoraPartCommonInfoModel.h"
#include "detail/components/commoninfo/ZQBidDecoraProCommonInfoCell.h"
#include "detail/components/commoninfo/ZQBidDecoraProCommonInfoModel.h"
#include "detail/components/commoninfo/ZQBidJoinInvestCommonInfoCell.h"
#include "detail/components/commoninfo/ZQBidJoinInvestCommonInfoModel.h"
#include "detail/components/commoninfo/ZQBidWashCleanCommonInfoCell.h"
#include "detail/components/commoninfo/ZQBidWashCleanCommonInfoModel.h"
#include "detail/components/commoninfo/ZQBiddingCommonInfoCell.h"
#include "detail/components/commoninfo/ZQBiddingCommonInfoModel.h"
#include "detail/components/commoninfo/ZQBiddingICRCommonInfoCell.h"
#include "detail/components/commoninfo/ZQBiddingICRCommonInfoModel.h"
#include "detail/components/commoninfo/ZQBiddingPCRCommonInfoCell.h"
#include "detail/components/commoninfo/ZQBiddingPCRCommonInfoModel.h"
#include "detail/components/orderdetail/ZQBidBabySitterOrderDetailCell.h"
#include "detail/components/orderdetail/ZQBidBabySitterOrderDetailModel.h"
#include "detail/components/orderdetail/ZQBidDecoraPartOrderDetailCell.h"
#include "detail/components/orderdetail/ZQBidDecoraPartOrderDetailModel.h"
#include "detail/components/orderdetail/ZQBidDecoraProOrderDetailCell.h"
#include "detail/components/orderdetail/ZQBidDecoraProOrderDetailModel.h"
#include "detail/components/orderdetail/ZQBidJoinInvestOrderDetailCell.h"
#include "detail/components/orderdetail/ZQBidJoinInvestOrderDetailModel.h"
#include "detail/components/orderdetail/ZQBidWashCleanOrderDetailCell.h"
#include "detail/components/orderdetail/ZQBidWashCleanOrderDetailModel.h"
#include "detail/components/orderdetail/ZQBiddingICROrderDetailCell.h"
#include "detail/components/orderdetail/ZQBiddingICROrderDetailModel.h"
#include "detail/components/orderdetail/ZQBiddingOrderDetailCell.h"
#include "detail/components/orderdetail/ZQBiddingOrderDetailModel.h"
#include "detail/components/orderdetail/ZQBiddingPCROrderDetailCell.h"
#include "detail/components/orderdetail/ZQBiddingPCROrderDetailModel.h"
#include "detail/components/supplement/ZQBidJoinInvestSummplymentInfoCell.h"
#include "detail/components/supplement/ZQBidJoinInvestSummplymentInfoModel.h"
#include "detail/components/supplement/ZQBiddingSummplymentInfoCell.h"
#include "detail/components/supplement/ZQBiddingSummplymentInfoModel.h"
#include "detail/components/supplement/ZQBiddingTimeAndFeeCell.h"
#include "detail/components/supplement/ZQBiddingTimeAndFeeModel.h"
#include "detail/components/service/ZQBiddingBidPriceCell.h"
#include "detail/components/service/ZQBiddingBidPriceModel.h"
#include "detail/components/service/ZQBiddingServiceTypeCell.h"
#include "detail/components/service/ZQBiddingServiceTypeModel.h"
#include "detail/components/generic/ZQBidCommonOrderCommonInfoCell.h"
#include "detail/components/generic/ZQBidCommonOrderCommonInfoModel.h"
#include "detail/components/generic/ZQBidCommonOrderDetailCell.h"
#include "detail/components/generic/ZQBidCommonOrderDetailModel.h"
#include "detail/pages/ZQBiddingDetailViewControllerFactory.h"
#include "detail/framework/ZQDetailBaseViewController.h"

#include "ui/pages/PageFactory.h"
#include "ui/table/ComponentRegistry.h"

void registerDetail()
{
    // One shared instance, so every entry added below lands in the same registry that any other
    // caller of shared() reaches.
    ComponentRegistry &components = ComponentRegistry::shared();
    // Bid detail common information, one component per business kind. The fields and key maps of
    // these eight stems live in DetailComponentSpec's table, not in these classes.
    components.add<ZQBidBabySitterCommonInfoModel, ZQBidBabySitterCommonInfoCell>(QStringLiteral("ZQBidBabySitterCommonInfo"));
    components.add<ZQBidDecoraPartCommonInfoModel, ZQBidDecoraPartCommonInfoCell>(QStringLiteral("ZQBidDecoraPartCommonInfo"));
    components.add<ZQBidDecoraProCommonInfoModel, ZQBidDecoraProCommonInfoCell>(QStringLiteral("ZQBidDecoraProCommonInfo"));
    components.add<ZQBidJoinInvestCommonInfoModel, ZQBidJoinInvestCommonInfoCell>(QStringLiteral("ZQBidJoinInvestCommonInfo"));
    components.add<ZQBidWashCleanCommonInfoModel, ZQBidWashCleanCommonInfoCell>(QStringLiteral("ZQBidWashCleanCommonInfo"));
    components.add<ZQBiddingCommonInfoModel, ZQBiddingCommonInfoCell>(QStringLiteral("ZQBiddingCommonInfo"));
    components.add<ZQBiddingICRCommonInfoModel, ZQBiddingICRCommonInfoCell>(QStringLiteral("ZQBiddingICRCommonInfo"));
    components.add<ZQBiddingPCRCommonInfoModel, ZQBiddingPCRCommonInfoCell>(QStringLiteral("ZQBiddingPCRCommonInfo"));
    // Order-page order details for the same eight kinds, each under its own stem in the spec
    // table.
    components.add<ZQBidBabySitterOrderDetailModel, ZQBidBabySitterOrderDetailCell>(QStringLiteral("ZQBidBabySitterOrderDetail"));
    components.add<ZQBidDecoraPartOrderDetailModel, ZQBidDecoraPartOrderDetailCell>(QStringLiteral("ZQBidDecoraPartOrderDetail"));
    components.add<ZQBidDecoraProOrderDetailModel, ZQBidDecoraProOrderDetailCell>(QStringLiteral("ZQBidDecoraProOrderDetail"));
    components.add<ZQBidJoinInvestOrderDetailModel, ZQBidJoinInvestOrderDetailCell>(QStringLiteral("ZQBidJoinInvestOrderDetail"));
    components.add<ZQBidWashCleanOrderDetailModel, ZQBidWashCleanOrderDetailCell>(QStringLiteral("ZQBidWashCleanOrderDetail"));
    components.add<ZQBiddingICROrderDetailModel, ZQBiddingICROrderDetailCell>(QStringLiteral("ZQBiddingICROrderDetail"));
    components.add<ZQBiddingOrderDetailModel, ZQBiddingOrderDetailCell>(QStringLiteral("ZQBiddingOrderDetail"));
    components.add<ZQBiddingPCROrderDetailModel, ZQBiddingPCROrderDetailCell>(QStringLiteral("ZQBiddingPCROrderDetail"));
    // The supplement and time-and-fee components. Their stems also appear in the spec table's
    // supplement group.
    components.add<ZQBidJoinInvestSummplymentInfoModel, ZQBidJoinInvestSummplymentInfoCell>(QStringLiteral("ZQBidJoinInvestSummplymentInfo"));
    components.add<ZQBiddingSummplymentInfoModel, ZQBiddingSummplymentInfoCell>(QStringLiteral("ZQBiddingSummplymentInfo"));
    components.add<ZQBiddingTimeAndFeeModel, ZQBiddingTimeAndFeeCell>(QStringLiteral("ZQBiddingTimeAndFee"));
    // Service type and bid price. The spec table gives these two only key maps and no value
    // labels.
    components.add<ZQBiddingBidPriceModel, ZQBiddingBidPriceCell>(QStringLiteral("ZQBiddingBidPrice"));
    components.add<ZQBiddingServiceTypeModel, ZQBiddingServiceTypeCell>(QStringLiteral("ZQBiddingServiceType"));
    // The two generic order components. Their stems are not in DetailComponentSpec's table, so
    // named() would return the empty spec for them.
    components.add<ZQBidCommonOrderCommonInfoModel, ZQBidCommonOrderCommonInfoCell>(QStringLiteral("ZQBidCommonOrderCommonInfo"));
    components.add<ZQBidCommonOrderDetailModel, ZQBidCommonOrderDetailCell>(QStringLiteral("ZQBidCommonOrderDetail"));

    // The lambda only forwards the type and the context. Whatever the bidding factory returns,
    // including for a type it does not handle, goes straight back to PageFactory's caller.
    PageFactory::setDetailFactory([](qint64 type, const std::shared_ptr<ZQContext> &context) -> std::shared_ptr<ZQBaseViewController> {
        return ZQBiddingDetailViewControllerFactory::createDetailViewControllerByDetailType(type, context);
    });
}
