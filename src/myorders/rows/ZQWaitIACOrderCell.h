#pragma once

#include "myorders/rows/OrderRowCell.h"

// The row of a company registration with agency address and bookkeeping (ZQWaitIACOrderModel)
// on the order card: the title, the area and the date of the registration, a line with the
// bookkeeping and the agency address, the business, and the customer's name.
class ZQWaitIACOrderCell : public OrderRowCell {
    Q_OBJECT
public:
    explicit ZQWaitIACOrderCell(QWidget *parent = nullptr);
    ~ZQWaitIACOrderCell() override;

protected:
    void fillRow(const ZQOrderModel &model) override;

private:
    kit::Label *contentLabel_ = nullptr;
    kit::Label *locationLabel_ = nullptr;
    kit::Label *registerTimeLabel_ = nullptr;
    kit::Label *agencyTime_ = nullptr;
    kit::Label *agencyLocation_ = nullptr;
    kit::Label *businessLabel_ = nullptr;
    kit::Label *customerNameLabel_ = nullptr;
};
