#pragma once

#include "returns/pages/ReturnPage.h"

#include <QPointer>

namespace kit {
class ImageView;
class Label;
} // namespace kit

// The return of an order cannot be applied for yet: the page says so and shows when the
// return window opens and closes ("<open>至<close>"), from the return information.
//
//   nav->pushPage(kit::make<ZQBidCancelNotStartViewController>(orderId), true);
//
// A banner covers the top 45 points; nothing of the page moves. Main thread only.
class ZQBidCancelNotStartViewController : public ReturnPage {
    Q_OBJECT
public:
    explicit ZQBidCancelNotStartViewController(QString orderId);
    ~ZQBidCancelNotStartViewController() override;

    kit::ImageView *bgImageView() const { return bgImageView_; }
    kit::Label *statusLabel() const { return statusLabel_; }
    kit::Label *infoLabel() const { return infoLabel_; }
    kit::Label *timeInfoLabel() const { return timeInfoLabel_; }

    void dataSourceDidFinish(OVDataSource *dataSource) override;
    void dataSourceFailed(OVDataSource *dataSource, const kit::Error &error) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<kit::ImageView> bgImageView_;
    QPointer<kit::Label> statusLabel_;
    QPointer<kit::Label> infoLabel_;
    QPointer<kit::Label> timeInfoLabel_;
};
