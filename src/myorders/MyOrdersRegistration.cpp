/*
 * Registers each my-orders row kind with ComponentRegistry under a name, pairing its model type
 * with its cell type. It also registers the order center page with PageFactory under its class
 * name.
 */
#include "myorders/MyOrdersRegistration.h"

#include "myorders/pages/ZQBiddingOrderCenterViewController.h"
#include "myorders/rows/TabRowSubclasses.h"
#include "myorders/rows/ZQWaitCommonOrderCell.h"
#include "myorders/rows/ZQWaitCommonOrderModel.h"

#include "ui/pages/PageFactory.h"
#include "ui/table/ComponentRegistry.h"

#include "kit/core/Registry.h"

void registerMyOrders()
{
    auto &components = ComponentRegistry::shared();
    // These names are the ones the tab list sources map their row kinds to. For example, the
    // finished tab maps "1" to "ZQFinishOrder".
    components.add<ZQWaitOrderModel, ZQWaitOrderCell>(QStringLiteral("ZQWaitOrder"));
    components.add<ZQServiceOrderModel, ZQServiceOrderCell>(QStringLiteral("ZQServiceOrder"));
    components.add<ZQFinishOrderModel, ZQFinishOrderCell>(QStringLiteral("ZQFinishOrder"));
    // Each kind below (individual, IAC, joint investment, babysitter, wash and clean) has a
    // waiting, an in-service and a finished model and cell.
    components.add<ZQWaitIndividualOrderModel, ZQWaitIndividualOrderCell>(QStringLiteral("ZQWaitIndividualOrder"));
    components.add<ZQServiceIndividualOrderModel, ZQServiceIndividualOrderCell>(
        QStringLiteral("ZQServiceIndividualOrder"));
    components.add<ZQFinishIndividualOrderModel, ZQFinishIndividualOrderCell>(
        QStringLiteral("ZQFinishIndividualOrder"));
    components.add<ZQWaitIACOrderModel, ZQWaitIACOrderCell>(QStringLiteral("ZQWaitIACOrder"));
    components.add<ZQServiceIACOrderModel, ZQServiceIACOrderCell>(QStringLiteral("ZQServiceIACOrder"));
    components.add<ZQFinishIACOrderModel, ZQFinishIACOrderCell>(QStringLiteral("ZQFinishIACOrder"));
    components.add<ZQWaitJoinInvestOrderModel, ZQWaitJoinInvestOrderCell>(QStringLiteral("ZQWaitJoinInvestOrder"));
    components.add<ZQServiceJoinInvestOrderModel, ZQServiceJoinInvestOrderCell>(
        QStringLiteral("ZQServiceJoinInvestOrder"));
    components.add<ZQFinishJoinInvestOrderModel, ZQFinishJoinInvestOrderCell>(
        QStringLiteral("ZQFinishJoinInvestOrder"));
    components.add<ZQWaitBabySitterOrderModel, ZQWaitBabySitterOrderCell>(QStringLiteral("ZQWaitBabySitterOrder"));
    components.add<ZQServiceBabySitterOrderModel, ZQServiceBabySitterOrderCell>(
        QStringLiteral("ZQServiceBabySitterOrder"));
    components.add<ZQFinishBabySitterOrderModel, ZQFinishBabySitterOrderCell>(
        QStringLiteral("ZQFinishBabySitterOrder"));
    components.add<ZQWaitWashCleanOrderModel, ZQWaitWashCleanOrderCell>(QStringLiteral("ZQWaitWashCleanOrder"));
    components.add<ZQServiceWashCleanOrderModel, ZQServiceWashCleanOrderCell>(
        QStringLiteral("ZQServiceWashCleanOrder"));
    components.add<ZQFinishWashCleanOrderModel, ZQFinishWashCleanOrderCell>(QStringLiteral("ZQFinishWashCleanOrder"));
    // The common order has only its waiting stem. The finished tab also maps its kind "7" to
    // "ZQWaitCommonOrder".
    components.add<ZQWaitCommonOrderModel, ZQWaitCommonOrderCell>(QStringLiteral("ZQWaitCommonOrder"));

    // The factory ignores the context it is given and returns a new page cast to
    // ZQBaseViewController, so PageFactory can build it by name like any other page.
    PageFactory::add(QStringLiteral("ZQBiddingOrderCenterViewController"), [](const std::shared_ptr<ZQContext> &) {
        return std::static_pointer_cast<ZQBaseViewController>(kit::make<ZQBiddingOrderCenterViewController>());
    });
}
