#pragma once

#include "myorders/rows/OrderCard.h"

#include "ui/cells/ZQBaseCommonOrderCell.h"

// The row of a generic order (ZQWaitCommonOrderModel), in all three tabs, on the order card:
// the title, then the server-described attribute grid (ZQBaseCommonOrderCell) in place of the
// category rows; no customer name. A reused cell keeps its grid for rows of the same layout and
// rebuilds it for any other.
class ZQWaitCommonOrderCell : public ZQBaseCommonOrderCell {
    Q_OBJECT
public:
    explicit ZQWaitCommonOrderCell(QWidget *parent = nullptr);
    ~ZQWaitCommonOrderCell() override;

    void updateCell() override;
    // The customer call (OrderCustomerCall).
    void callNumber();

    const OrderCard &card() const { return card_; }

private:
    OrderCard card_;
    kit::Label *contentLabel_ = nullptr;
};
