#pragma once

#include "grab/cards/ZQBiddingRobOrderView.h"
#include "grab/popup/ZQBiddingAlertWindowWrapper.h"
#include "grab/popup/ZQRobOrderWindowImediator.h"

#include <memory>

namespace grabtest {

// The pop-up as a merchant sees it: its mediator (null before the first bid made the wrapper),
// the card it shows, and whether it is up.
inline std::shared_ptr<ZQRobOrderWindowImediator> popUpMediator()
{
    return ZQBiddingAlertWindowWrapper::hasInstance() ? ZQBiddingAlertWindowWrapper::sharedInstance()->imediator() : nullptr;
}
inline ZQBiddingRobOrderView *popUpCard()
{
    const auto m = popUpMediator();
    return m ? m->subview() : nullptr;
}
inline bool popUpIsShown()
{
    const auto m = popUpMediator();
    return m && m->isShow() && m->alertWindow()->isVisible();
}

} // namespace grabtest
