#pragma once

#include "myorders/rows/ZQOrderModel.h"

// A decoration order (displayType 1): budget, area, size and kind of the work, each after its
// label ("预算:", "区域:", "面积:", "方式:").
class ZQWaitOrderModel : public ZQOrderModel {
public:
    void makeTexts() override;

    QString budget() const
    {
        ensureTexts();
        return budget_;
    }
    QString location() const
    {
        ensureTexts();
        return location_;
    }
    QString space() const
    {
        ensureTexts();
        return space_;
    }
    QString type() const
    {
        ensureTexts();
        return type_;
    }

private:
    QString budget_;
    QString location_;
    QString space_;
    QString type_;
};
