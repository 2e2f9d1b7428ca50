#pragma once

#include "grab/cards/CategoryRobOrderView.h"

// The pop-up card of an individual business registration (displayType 2): type, business scope
// ("未填写" when empty) and district. Main thread only.
class ZQBiddingPCRRobOrderView : public CategoryRobOrderView {
    Q_OBJECT
public:
    explicit ZQBiddingPCRRobOrderView(QWidget *parent = nullptr) : CategoryRobOrderView(RobOrderCategory::personalRegistration(), parent) {}
};
