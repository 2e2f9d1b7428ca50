/*
 * Gives the in-service and finished tabs their own model and cell types by subclassing each
 * waiting-tab class once per tab. The subclasses add no members, so every text, layout and call
 * comes from the waiting classes. All are final, so none can be subclassed further.
 */
#pragma once

#include "myorders/rows/ZQWaitBabySitterOrderCell.h"
#include "myorders/rows/ZQWaitBabySitterOrderModel.h"
#include "myorders/rows/ZQWaitIACOrderCell.h"
#include "myorders/rows/ZQWaitIACOrderModel.h"
#include "myorders/rows/ZQWaitIndividualOrderCell.h"
#include "myorders/rows/ZQWaitIndividualOrderModel.h"
#include "myorders/rows/ZQWaitJoinInvestOrderCell.h"
#include "myorders/rows/ZQWaitJoinInvestOrderModel.h"
#include "myorders/rows/ZQWaitOrderCell.h"
#include "myorders/rows/ZQWaitOrderModel.h"
#include "myorders/rows/ZQWaitWashCleanOrderCell.h"
#include "myorders/rows/ZQWaitWashCleanOrderModel.h"

// The rows of the in-service and finished tabs: the waiting tab's models and cells under the
// names of their tabs (their component stems), adding nothing. Generic rows use
// ZQWaitCommonOrder in every tab.

class ZQServiceOrderModel final : public ZQWaitOrderModel {};
// Empty and final: the finished tab's plain model reads and formats a row exactly as
// ZQWaitOrderModel does.
class ZQFinishOrderModel final : public ZQWaitOrderModel {};
class ZQServiceIndividualOrderModel final : public ZQWaitIndividualOrderModel {};
class ZQFinishIndividualOrderModel final : public ZQWaitIndividualOrderModel {};
class ZQServiceIACOrderModel final : public ZQWaitIACOrderModel {};
class ZQFinishIACOrderModel final : public ZQWaitIACOrderModel {};
class ZQServiceJoinInvestOrderModel final : public ZQWaitJoinInvestOrderModel {};
class ZQFinishJoinInvestOrderModel final : public ZQWaitJoinInvestOrderModel {};
// The babysitter rows of both tabs keep the waiting model's texts, the order-card ones included.
class ZQServiceBabySitterOrderModel final : public ZQWaitBabySitterOrderModel {};
class ZQFinishBabySitterOrderModel final : public ZQWaitBabySitterOrderModel {};
class ZQServiceWashCleanOrderModel final : public ZQWaitWashCleanOrderModel {};
class ZQFinishWashCleanOrderModel final : public ZQWaitWashCleanOrderModel {};

// Declares no constructor and inherits none, so it has no parent argument of its own; it can only
// be default-constructed, through its base's default constructor.
class ZQServiceOrderCell final : public ZQWaitOrderCell {};
class ZQFinishOrderCell final : public ZQWaitOrderCell {};
class ZQServiceIndividualOrderCell final : public ZQWaitIndividualOrderCell {};
class ZQFinishIndividualOrderCell final : public ZQWaitIndividualOrderCell {};
class ZQServiceIACOrderCell final : public ZQWaitIACOrderCell {};
class ZQFinishIACOrderCell final : public ZQWaitIACOrderCell {};
class ZQServiceJoinInvestOrderCell final : public ZQWaitJoinInvestOrderCell {};
class ZQFinishJoinInvestOrderCell final : public ZQWaitJoinInvestOrderCell {};
// The babysitter cells of both tabs build and fill the same layout as their waiting base.
class ZQServiceBabySitterOrderCell final : public ZQWaitBabySitterOrderCell {};
class ZQFinishBabySitterOrderCell final : public ZQWaitBabySitterOrderCell {};
class ZQServiceWashCleanOrderCell final : public ZQWaitWashCleanOrderCell {};
// Like every cell here, it adds nothing, so a change to one tab's layout lands in the shared
// waiting class and reaches all three tabs.
class ZQFinishWashCleanOrderCell final : public ZQWaitWashCleanOrderCell {};
