#pragma once

#include "myorders/rows/OrderCard.h"

#include "ui/cells/ZQBaseCell.h"

// The row of a company registration with agency address and bookkeeping (ZQWaitIACOrderModel)
// on the order card: the title, the area and the date of the registration, a line with the
// bookkeeping and the agency address, the business, and the customer's name.
class ZQWaitIACOrderCell : public ZQBaseCell {
    Q_OBJECT
public:
    explicit ZQWaitIACOrderCell(QWidget *parent = nullptr);
    ~ZQWaitIACOrderCell() override;

    void updateCell() override;
    // The customer call (OrderCustomerCall).
    void callNumber();

    const OrderCard &card() const { return card_; }

private:
    OrderCard card_;
    kit::Label *contentLabel_ = nullptr;
    kit::Label *locationLabel_ = nullptr;
    kit::Label *registerTimeLabel_ = nullptr;
    kit::Label *agencyTime_ = nullptr;
    kit::Label *agencyLocation_ = nullptr;
    kit::Label *businessLabel_ = nullptr;
    kit::Label *customerNameLabel_ = nullptr;
};
