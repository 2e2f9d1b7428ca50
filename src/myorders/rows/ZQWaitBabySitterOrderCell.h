#pragma once

#include "myorders/rows/OrderCard.h"

#include "ui/cells/ZQBaseCell.h"

// The row of a babysitter order (ZQWaitBabySitterOrderModel) on the order card: the title, a
// line with the employment time and the age requirement at the right edge, the start, the
// area (cut 12 inside the card), and the customer's name.
class ZQWaitBabySitterOrderCell : public ZQBaseCell {
    Q_OBJECT
public:
    explicit ZQWaitBabySitterOrderCell(QWidget *parent = nullptr);
    ~ZQWaitBabySitterOrderCell() override;

    void updateCell() override;
    // The customer call (OrderCustomerCall).
    void callNumber();

    const OrderCard &card() const { return card_; }

private:
    OrderCard card_;
    kit::Label *contentLabel_ = nullptr;
    kit::Label *employTimeLabel_ = nullptr;
    kit::Label *ageLabel_ = nullptr;
    kit::Label *startTimeLabel_ = nullptr;
    kit::Label *locationLabel_ = nullptr;
    kit::Label *customerNameLabel_ = nullptr;
};
