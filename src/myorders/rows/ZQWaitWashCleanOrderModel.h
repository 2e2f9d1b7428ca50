#pragma once

#include "myorders/rows/ZQOrderModel.h"

// A cleaning order (displayType 6): area cleaned, supplies, service time and area ("清洁面积:",
// "洁具用品:", "服务时间:", "所在区域:").
class ZQWaitWashCleanOrderModel : public ZQOrderModel {
public:
    void makeTexts() override;

    QString cleanSpace() const
    {
        ensureTexts();
        return cleanSpace_;
    }
    QString needTools() const
    {
        ensureTexts();
        return needTools_;
    }
    QString serveTime() const
    {
        ensureTexts();
        return serveTime_;
    }
    QString location() const
    {
        ensureTexts();
        return location_;
    }

private:
    QString cleanSpace_;
    QString needTools_;
    QString serveTime_;
    QString location_;
};
