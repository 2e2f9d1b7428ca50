#pragma once

#include "ui/pages/ZQBaseStaticViewController.h"

#include "kit/web/WebView.h"

#include <QPointer>

// The custom order-receiving page ("自定义接单设置"): the business server's settings page of
// the signed-in merchant in a web view. The page is loaded once, with the merchant's sign-in
// value as an HTTP-only cookie of the business host (the server checks that it belongs to the
// user id of the address); a tapped link to exactly "pm://back" closes the page, the back
// button asks first. Made with kit::make; pushed by the settings page and by the main page's
// one-time reminder. Main thread only.
class ZQBidConditionSettingViewController : public ZQBaseStaticViewController {
    Q_OBJECT
public:
    static constexpr const char *kBackLinkScheme = "pm";

    ZQBidConditionSettingViewController();
    ~ZQBidConditionSettingViewController() override;

    kit::WebView *settingWebView() const { return settingWebView_; }

    // The back button: "提示" / "您确定要返回吗？" with "取消" (stays) and "确定" (pops).
    void goBack();
    // The link test: a tapped link to exactly "pm://back" pops the page; the answer is always
    // yes (the view itself never loads that scheme).
    bool webViewShouldStartLoad(const QUrl &url, kit::WebView::NavigationType type);

    void showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;
    void hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void popAnimated();

    QPointer<kit::WebView> settingWebView_;
};
