#include "BusinessApi.h"

namespace sandbox {

void addCallPhoneCall(BusinessApi &api)
{
    // The report that the merchant called the customer of one of its orders: source "0" from a
    // my-orders row, "1" from the order detail.
    api.addRoute(QStringLiteral("/app/order/callPhone"), "GET", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        const Order *order = c.state.order(c.request.param(QStringLiteral("orderId")));
        const QString source = c.request.param(QStringLiteral("source"));
        if (!order || order->userId != c.merchant->userId) return ApiAnswer::refused(QStringLiteral("订单不存在"));
        if (source != QLatin1String("0") && source != QLatin1String("1"))
            return ApiAnswer::failed(QStringLiteral("source参数错误"));
        return ApiAnswer::done();
    });
}

} // namespace sandbox
