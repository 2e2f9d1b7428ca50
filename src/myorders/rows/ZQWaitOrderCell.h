#pragma once

#include "myorders/rows/OrderRowCell.h"

// The row of a decoration order (ZQWaitOrderModel) on the order card: the title, then a line
// with the budget on the left and the size on the right, a line with the area (as wide as the
// line leaves it) and the kind of work, and the customer's name.
class ZQWaitOrderCell : public OrderRowCell {
    Q_OBJECT
public:
    explicit ZQWaitOrderCell(QWidget *parent = nullptr);
    ~ZQWaitOrderCell() override;

protected:
    void fillRow(const ZQOrderModel &model) override;

private:
    kit::Label *contentLabel_ = nullptr;
    kit::Label *spaceLabel_ = nullptr;
    kit::View *budgetView_ = nullptr;
    kit::Label *budgetLabel_ = nullptr;
    kit::Label *typeLabel_ = nullptr;
    kit::Label *locationLabel_ = nullptr;
    kit::Label *customerNameLabel_ = nullptr;
};
