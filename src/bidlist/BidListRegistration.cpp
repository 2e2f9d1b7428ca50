/*
 * Binds each grabbable-bid row's stem to its model and cell type in the shared component registry,
 * and each list page's name to a factory in PageFactory, so that tables and navigation can later
 * create them from a string alone. Nothing is built here; only the pairings are recorded.
 */
#include "bidlist/BidListRegistration.h"

#include "bidlist/cells/ZQBidServiceBabySitterCell.h"
#include "bidlist/cells/ZQBidServiceCommonOrderCell.h"
#include "bidlist/cells/ZQBidServiceDecorationCell.h"
#include "bidlist/cells/ZQBidServiceIACCell.h"
#include "bidlist/cells/ZQBidServiceIndividualIACCell.h"
#include "bidlist/cells/ZQBidServiceJoinInvestCell.h"
#include "bidlist/cells/ZQBidServiceWashCleanCell.h"
#include "bidlist/models/ZQBidServiceBabySitterModel.h"
#include "bidlist/models/ZQBidServiceCommonOrderModel.h"
#include "bidlist/models/ZQBidServiceDecorationModel.h"
#include "bidlist/models/ZQBidServiceIACModel.h"
#include "bidlist/models/ZQBidServiceIndividualIACModel.h"
#include "bidlist/models/ZQBidServiceJoinInvestModel.h"
#include "bidlist/models/ZQBidServiceWashCleanModel.h"
#include "bidlist/pages/ZQBiddingRelaxStateViewController.h"
#include "bidlist/pages/ZQBiddingServiceStateViewController.h"

#include "ui/pages/PageFactory.h"
#include "ui/table/ComponentRegistry.h"

#include "kit/core/Registry.h"

void registerBidList()
{
    auto &components = ComponentRegistry::shared();
    // Each stem is the class name without its "Model" or "Cell" ending, e.g.
    // "ZQBidServiceDecoration" pairs ZQBidServiceDecorationModel with ZQBidServiceDecorationCell.
    components.add<ZQBidServiceDecorationModel, ZQBidServiceDecorationCell>(QStringLiteral("ZQBidServiceDecoration"));
    components.add<ZQBidServiceIndividualIACModel, ZQBidServiceIndividualIACCell>(
        QStringLiteral("ZQBidServiceIndividualIAC"));
    components.add<ZQBidServiceIACModel, ZQBidServiceIACCell>(QStringLiteral("ZQBidServiceIAC"));
    components.add<ZQBidServiceJoinInvestModel, ZQBidServiceJoinInvestCell>(QStringLiteral("ZQBidServiceJoinInvest"));
    components.add<ZQBidServiceBabySitterModel, ZQBidServiceBabySitterCell>(QStringLiteral("ZQBidServiceBabySitter"));
    components.add<ZQBidServiceWashCleanModel, ZQBidServiceWashCleanCell>(QStringLiteral("ZQBidServiceWashClean"));
    components.add<ZQBidServiceCommonOrderModel, ZQBidServiceCommonOrderCell>(
        QStringLiteral("ZQBidServiceCommonOrder"));

    // The factories ignore the context they are given and make a new page on every call.
    PageFactory::add(QStringLiteral("ZQBiddingServiceStateViewController"), [](const std::shared_ptr<ZQContext> &) {
        return kit::make<ZQBiddingServiceStateViewController>();
    });
    PageFactory::add(QStringLiteral("ZQBiddingRelaxStateViewController"),
                     [](const std::shared_ptr<ZQContext> &) { return kit::make<ZQBiddingRelaxStateViewController>(); });
}
