#pragma once

#include "myorders/rows/ZQOrderModel.h"

// A company registration with agency address and bookkeeping (displayType 3): agency address,
// bookkeeping, business, area and date of the registration ("代理地址:", "代理记账:",
// "经营业务:" or "未填写", "注册区域:", "注册时间:"). Its phone line is labelled "客户电话："
// (full-width colon). `agentcyLocation` is spelt so; its key is "agencyLocation".
class ZQWaitIACOrderModel : public ZQOrderModel {
public:
    void makeTexts() override;

    QString agentcyLocation() const
    {
        ensureTexts();
        return agentcyLocation_;
    }
    QString agencyTime() const
    {
        ensureTexts();
        return agencyTime_;
    }
    QString business() const
    {
        ensureTexts();
        return business_;
    }
    QString location() const
    {
        ensureTexts();
        return location_;
    }
    QString registerTime() const
    {
        ensureTexts();
        return registerTime_;
    }

protected:
    Labels labels() const override;

private:
    QString agentcyLocation_;
    QString agencyTime_;
    QString business_;
    QString location_;
    QString registerTime_;
};
