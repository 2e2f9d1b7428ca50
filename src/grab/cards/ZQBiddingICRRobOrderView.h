#pragma once

#include "grab/cards/CategoryRobOrderView.h"

// The pop-up card of a company registration (displayType 3): type, bookkeeping, agency address,
// district and business scope ("未填写" when empty). Main thread only.
class ZQBiddingICRRobOrderView : public CategoryRobOrderView {
    Q_OBJECT
public:
    explicit ZQBiddingICRRobOrderView(QWidget *parent = nullptr) : CategoryRobOrderView(RobOrderCategory::companyRegistration(), parent) {}
};
