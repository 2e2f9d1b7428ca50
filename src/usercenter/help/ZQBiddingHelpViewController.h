#pragma once

#include "usercenter/help/ZQBidHelpPageBottomView.h"
#include "usercenter/help/ZQHelpCallPhoneDelegate.h"

#include "ui/pages/ZQBaseStaticViewController.h"

#include "kit/web/WebView.h"

#include <QPointer>

// The help page ("帮助"): the static help page in a web view above the customer-service bar
// (198 high at the bottom), whose button dials the hotline. Dialling goes through kit's
// validated telephone opener (the desktop's handler for "tel:"), never a web view; a number
// that is not one dials nothing. Made with kit::make. Main thread only.
class ZQBiddingHelpViewController : public ZQBaseStaticViewController, public ZQHelpCallPhoneDelegate {
    Q_OBJECT
public:
    static constexpr double kBarHeight = 198;
    // The web view's bottom inset once a banner came and went.
    static constexpr double kWebBottomInsetAfterBanner = 138;

    ZQBiddingHelpViewController();
    ~ZQBiddingHelpViewController() override;

    kit::WebView *helpWebView() const { return helpWebView_; }
    ZQBidHelpPageBottomView *bottomView() const { return bottomView_; }

    // Reports "ZQBidHelpPhoneBtn" and dials the number as it stands; an empty number does
    // nothing.
    void callPhoneWithPhoneNumber(const QString &phoneNumber) override;

    void showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;
    void hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QPointer<kit::WebView> helpWebView_;
    QPointer<ZQBidHelpPageBottomView> bottomView_;
};
