#pragma once

#include "myorders/rows/OrderRowCell.h"

// The row of an individual business registration (ZQWaitIndividualOrderModel) on the order
// card: the title, then the area, the date and the business of the registration on lines of
// their own, and the customer's name.
class ZQWaitIndividualOrderCell : public OrderRowCell {
    Q_OBJECT
public:
    explicit ZQWaitIndividualOrderCell(QWidget *parent = nullptr);
    ~ZQWaitIndividualOrderCell() override;

protected:
    void fillRow(const ZQOrderModel &model) override;

private:
    kit::Label *contentLabel_ = nullptr;
    kit::Label *locationLabel_ = nullptr;
    kit::Label *registerTimeLabel_ = nullptr;
    kit::Label *businessLabel_ = nullptr;
    kit::Label *customerNameLabel_ = nullptr;
};
