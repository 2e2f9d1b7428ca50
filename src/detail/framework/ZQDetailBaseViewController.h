#pragma once

#include "detail/framework/ZQDetailViewSourceDelegate.h"

#include "ui/pages/ZQListBaseViewController.h"

#include <QString>

#include <memory>

class ZQContext;
class ZQDetailViewSource;

// The base of the detail pages: a plain table, without pull-down or load-more, of the
// components the server names in its detail answer (ZQDetailViewSource), reloaded every time
// the page appears, so that it shows the state after a grab or a return as soon as the
// merchant comes back. The Qt class name "ZQDetailBaseViewController" is what the root page
// checks before it pushes a detail page (`page->inherits("ZQDetailBaseViewController")`);
// every detail page declares Q_OBJECT so that the check holds for it.
//
//   class ZQBiddingOrderDetailViewController : public ZQDetailBaseViewController {
//       Q_OBJECT
//       using ZQDetailBaseViewController::ZQDetailBaseViewController;
//       std::shared_ptr<ZQDetailViewSource> detailViewSource() override { … a new source … }
//   };
//   auto page = kit::make<ZQBiddingOrderDetailViewController>(context);   // or an order id
//   nav->pushPage(page, true);
//
// viewDidLoad(): the list base's set-up (the loading and error placeholders at the screen's
// middle, 80 points up), the title "抢单详情", the grey background, the table (the source of
// detailViewSource(), the page as its otherDataDelegate()), addAdditionalSubviews() and
// makeAdditionalConstains(), and the standard back button, which pops the page.
// Main thread only.
class ZQDetailBaseViewController : public ZQListBaseViewController, public ZQDetailViewSourceDelegate {
    Q_OBJECT
public:
    // Opened with a context ("bidId" and "userState", or "orderId" and "orderState").
    explicit ZQDetailBaseViewController(std::shared_ptr<ZQContext> context);
    // Opened by id (a bid id or an order id); no context.
    explicit ZQDetailBaseViewController(const QString &orderId);
    ~ZQDetailBaseViewController() override;

    std::shared_ptr<ZQContext> context() const { return context_; }
    void setContext(std::shared_ptr<ZQContext> context) { context_ = std::move(context); }
    QString orderID() const { return orderID_; }
    // The context's value of `key` as text (null without a context or the key).
    QString contextValue(const QString &key) const;

    // Hook: the page's new table source. Null here (no rows).
    virtual std::shared_ptr<ZQDetailViewSource> detailViewSource() { return nullptr; }
    // Hooks for a page's own views and their constraints. Empty here.
    virtual void addAdditionalSubviews() {}
    virtual void makeAdditionalConstains() {}

    ZQDetailViewSource *detailSource() const;
    // The pop-up of new bids does not cover a detail page (the order detail allows it).
    bool needShowAlertWindow() const override { return false; }
    // Pops the page (the back button).
    void back();

protected:
    void initTableView() override;
    void initTableViewSource() override;
    void createAttachmentObject() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<ZQContext> context_;
    QString orderID_;
};
