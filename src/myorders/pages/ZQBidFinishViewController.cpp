/*
 * Sets up the finished tab: state 3, its empty text, the finished-order source, and no reload on
 * cancellation.
 */
#include "myorders/pages/ZQBidFinishViewController.h"

#include "myorders/list/ZQBidFinishOrderViewSource.h"

ZQBidFinishViewController::ZQBidFinishViewController()
    : OrderTabPage({3, QStringLiteral("您还没有已经完成的订单呢!\n赶快去看看可抢订单吧!"),
                    makeSource<ZQBidFinishOrderViewSource>(), false})
{}

ZQBidFinishViewController::~ZQBidFinishViewController() = default;
