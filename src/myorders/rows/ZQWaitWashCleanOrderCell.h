#pragma once

#include "myorders/rows/OrderRowCell.h"

// The row of a cleaning order (ZQWaitWashCleanOrderModel) on the order card: the title, the
// area cleaned, the supplies, the service time and the area (cut 12 inside the card) on lines
// of their own, and the customer's name.
class ZQWaitWashCleanOrderCell : public OrderRowCell {
    Q_OBJECT
public:
    explicit ZQWaitWashCleanOrderCell(QWidget *parent = nullptr);
    ~ZQWaitWashCleanOrderCell() override;

protected:
    void fillRow(const ZQOrderModel &model) override;

private:
    kit::Label *contentLabel_ = nullptr;
    kit::Label *cleanSpaceLabel_ = nullptr;
    kit::Label *needToolsLabel_ = nullptr;
    kit::Label *serveTimeLabel_ = nullptr;
    kit::Label *locationLabel_ = nullptr;
    kit::Label *customerNameLabel_ = nullptr;
};
