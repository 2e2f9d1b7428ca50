/*
 * Sets up the waiting tab: state 1, its empty text, the waiting-order source, and a reload on each
 * cancelOrderStatusChanged notice.
 */
#include "myorders/pages/ZQBidWaitingOrderViewController.h"

#include "myorders/list/ZQBidWaitOrderViewSource.h"

ZQBidWaitingOrderViewController::ZQBidWaitingOrderViewController()
    : OrderTabPage({1, QStringLiteral("您还没有待服务的订单呢!\n赶快去看看可抢订单吧!"),
                    makeSource<ZQBidWaitOrderViewSource>(), true})
{}

ZQBidWaitingOrderViewController::~ZQBidWaitingOrderViewController() = default;
