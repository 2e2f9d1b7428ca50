#pragma once

#include "myorders/rows/OrderCard.h"

#include "ui/cells/ZQBaseCell.h"

// The row of a cleaning order (ZQWaitWashCleanOrderModel) on the order card: the title, the
// area cleaned, the supplies, the service time and the area (cut 12 inside the card) on lines
// of their own, and the customer's name.
class ZQWaitWashCleanOrderCell : public ZQBaseCell {
    Q_OBJECT
public:
    explicit ZQWaitWashCleanOrderCell(QWidget *parent = nullptr);
    ~ZQWaitWashCleanOrderCell() override;

    void updateCell() override;
    // The customer call (OrderCustomerCall).
    void callNumber();

    const OrderCard &card() const { return card_; }

private:
    OrderCard card_;
    kit::Label *contentLabel_ = nullptr;
    kit::Label *cleanSpaceLabel_ = nullptr;
    kit::Label *needToolsLabel_ = nullptr;
    kit::Label *serveTimeLabel_ = nullptr;
    kit::Label *locationLabel_ = nullptr;
    kit::Label *customerNameLabel_ = nullptr;
};
