#pragma once

#include "myorders/rows/ZQOrderModel.h"

// An individual business registration (displayType 2): business, area and date of the
// registration ("经营业务:", "注册区域:", "注册时间:"); an empty business shows "未填写". Its grab
// time is labelled "抢单时间:" (ASCII colon).
class ZQWaitIndividualOrderModel : public ZQOrderModel {
public:
    void makeTexts() override;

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

    // "经营业务:" and the row's business, or "未填写" for an empty one (shared with the company
    // registration).
    static QString businessText(const QVariantMap &row);

protected:
    Labels labels() const override;

private:
    QString business_;
    QString location_;
    QString registerTime_;
};
