#pragma once

#include <QString>

#include <memory>

class ZQContext;
class ZQDetailBaseViewController;

// Makes every detail page, by detail type (ZQDetailType: 1 a bid, 2 an order) and a context or
// an id; any other type makes none. It only makes the page; the caller pushes it. The app's
// other parts reach it through PageFactory::createDetail() (registerDetail() installs it
// there); the message lists open order details by id.
//
//   auto page = ZQBiddingDetailViewControllerFactory::createDetailViewControllerByDetailType(2, QString("660001"));
//   if (page) ShellRouting::shared()->showDetailViewController(page, true);
//
// Main thread.
class ZQBiddingDetailViewControllerFactory {
public:
    ZQBiddingDetailViewControllerFactory() = delete;

    static std::shared_ptr<ZQDetailBaseViewController> createDetailViewControllerByDetailType(
        qint64 type, const std::shared_ptr<ZQContext> &context);
    static std::shared_ptr<ZQDetailBaseViewController> createDetailViewControllerByDetailType(qint64 type,
                                                                                              const QString &detailID);

    static std::shared_ptr<ZQDetailBaseViewController> createBidDetailVCByContext(const std::shared_ptr<ZQContext> &context);
    static std::shared_ptr<ZQDetailBaseViewController> createOrderDetailVCByContext(const std::shared_ptr<ZQContext> &context);
    static std::shared_ptr<ZQDetailBaseViewController> createBidDetailVCByBidID(const QString &bidId);
    static std::shared_ptr<ZQDetailBaseViewController> createOrderDetailVCByOrderID(const QString &orderId);
};
