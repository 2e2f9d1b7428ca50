/*
 * Sets up the in-service tab: state 2, its empty text, the service-order source, and no reload on
 * cancellation.
 */
#include "myorders/pages/ZQBidServiceViewController.h"

#include "myorders/list/ZQBidServiceOrderViewSource.h"

ZQBidServiceViewController::ZQBidServiceViewController()
    : OrderTabPage({2, QStringLiteral("您还没有服务中的订单呢!\n赶快去看看可抢订单吧!"),
                    makeSource<ZQBidServiceOrderViewSource>(), false})
{}

ZQBidServiceViewController::~ZQBidServiceViewController() = default;
