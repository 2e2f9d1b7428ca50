#pragma once

#include <QVariantMap>

// The parameters handed to a detail page: "bidId" and "userState" ("0" or "1") for a bid,
// "orderId" and "orderState" for an order. All values are texts.
class ZQContext {
public:
    const QVariantMap &contextDic() const { return contextDic_; }
    QVariantMap &contextDic() { return contextDic_; }
    void setContextDic(const QVariantMap &dic) { contextDic_ = dic; }

private:
    QVariantMap contextDic_;
};
