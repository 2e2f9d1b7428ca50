#pragma once

#include "myorders/rows/ZQOrderModel.h"

// A decoration order (displayType 1): budget, area, size and kind of the work, each after its
// label ("预算:", "区域:", "面积:", "方式:").
class ZQWaitOrderModel : public ZQOrderModel {
public:
    void update() override;

    QString budget() const { return budget_; }
    QString location() const { return location_; }
    QString space() const { return space_; }
    QString type() const { return type_; }

private:
    QString budget_;
    QString location_;
    QString space_;
    QString type_;
};
