#pragma once

#include "myorders/rows/OrderCard.h"

#include "ui/cells/ZQBaseCell.h"

// The row of an individual business registration (ZQWaitIndividualOrderModel) on the order
// card: the title, then the area, the date and the business of the registration on lines of
// their own, and the customer's name.
class ZQWaitIndividualOrderCell : public ZQBaseCell {
    Q_OBJECT
public:
    explicit ZQWaitIndividualOrderCell(QWidget *parent = nullptr);
    ~ZQWaitIndividualOrderCell() override;

    void updateCell() override;
    // The customer call (OrderCustomerCall).
    void callNumber();

    const OrderCard &card() const { return card_; }

private:
    OrderCard card_;
    kit::Label *contentLabel_ = nullptr;
    kit::Label *locationLabel_ = nullptr;
    kit::Label *registerTimeLabel_ = nullptr;
    kit::Label *businessLabel_ = nullptr;
    kit::Label *customerNameLabel_ = nullptr;
};
