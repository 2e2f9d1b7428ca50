#pragma once

#include "ui/pages/ZQListBaseViewController.h"

#include "kit/core/Registry.h"

#include <functional>

// What the three tab pages of my orders share, on the list page base: a plain grey table fed
// by the tab's list source, the pull-down header and the load-more footer with the order
// lists' titles, a loading placeholder and an empty view whose button "查看可抢订单" leaves the
// my-orders page, a first load on the first appearance only, and the order detail on a row tap
// (detail type 2 with "orderId" and the tab's "orderState").
//
//   class ZQBidServiceViewController : public OrderTabPage {
//   public:
//       ZQBidServiceViewController() : OrderTabPage({2, "您还没有服务中的订单呢!\n…",
//       makeSource<ZQBidServiceOrderViewSource>()}) {}
//   };
//
// The tabs show no banner (the my-orders page does). The row cells run their customer calls
// themselves; the page answers no cell action. Main thread.
class OrderTabPage : public ZQListBaseViewController {
    Q_OBJECT
public:
    using SourceFactory = std::function<std::shared_ptr<ZQBaseTableViewSource>(OrderTabPage *page)>;
    struct Tab {
        qint64 orderState; // handed to the order detail: 1, 2 or 3
        QString emptyText; // the empty view's text ("\n" between its two lines)
        SourceFactory makeSource;
        bool reloadsOnCancelOrder = false; // "cancelOrderStatusChanged" reloads the list
    };
    template <class Source>
    static SourceFactory makeSource()
    {
        return
            [](OrderTabPage *page) { return std::static_pointer_cast<ZQBaseTableViewSource>(kit::make<Source>(page)); };
    }

    ~OrderTabPage() override;

    qint64 orderState() const { return tab_.orderState; }
    // True from viewDidLoad() until the first will-appear step.
    bool firstLoad() const { return firstLoad_; }

    // Pops the my-orders page, back to the page that opened it.
    void backAction();
    // Loads page 1 again (the waiting tab, when a return changed an order).
    void refreshOrderList();

    void didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath) override;

protected:
    explicit OrderTabPage(Tab tab);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initTableView() override;
    void initTableViewSource() override;
    void createAttachmentObject() override;

private:
    Tab tab_;
    bool firstLoad_ = false;
};
