#pragma once

#include "myorders/rows/OrderRowCell.h"

// The row of a babysitter order (ZQWaitBabySitterOrderModel) on the order card: the title, a
// line with the employment time and the age requirement at the right edge, the start, the
// area (cut 12 inside the card), and the customer's name.
class ZQWaitBabySitterOrderCell : public OrderRowCell {
    Q_OBJECT
public:
    explicit ZQWaitBabySitterOrderCell(QWidget *parent = nullptr);
    ~ZQWaitBabySitterOrderCell() override;

protected:
    void fillRow(const ZQOrderModel &model) override;

private:
    kit::Label *contentLabel_ = nullptr;
    kit::Label *employTimeLabel_ = nullptr;
    kit::Label *ageLabel_ = nullptr;
    kit::Label *startTimeLabel_ = nullptr;
    kit::Label *locationLabel_ = nullptr;
    kit::Label *customerNameLabel_ = nullptr;
};
