#pragma once

#include "myorders/rows/ZQOrderModel.h"

// A babysitter order (displayType 5): employment time, age, start and area ("雇佣时间:",
// "年龄要求:", "开始时间:", "所在区域:").
class ZQWaitBabySitterOrderModel : public ZQOrderModel {
public:
    void makeTexts() override;

    QString employTime() const
    {
        ensureTexts();
        return employTime_;
    }
    QString age() const
    {
        ensureTexts();
        return age_;
    }
    QString startTime() const
    {
        ensureTexts();
        return startTime_;
    }
    QString location() const
    {
        ensureTexts();
        return location_;
    }

private:
    QString employTime_;
    QString age_;
    QString startTime_;
    QString location_;
};
