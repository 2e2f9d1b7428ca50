#pragma once

#include "ui/pages/ZQListBaseViewController.h"

#include "kit/web/WebView.h"

#include <QPointer>

// The usage-protocol page ("软件许可使用协议"): the static page "usageProtocol.html" in a web view
// on the page grey, loaded once. It shows the navigation bar (the login page hides it) with the
// standard back button, which leaves at once. Made with kit::make. Main thread only.
class ZQBidProtocolViewController : public ZQListBaseViewController {
    Q_OBJECT
public:
    ZQBidProtocolViewController();
    ~ZQBidProtocolViewController() override;

    kit::WebView *protocolWebView() const { return protocolWebView_; }

    void configNavibar() override;
    void configNavButton() override;
    // The back button: pops the page at once.
    void goBack();

    void showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;
    void hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QPointer<kit::WebView> protocolWebView_;
};
