#pragma once

#include "ui/pages/ZQBaseStaticViewController.h"

#include "kit/web/WebView.h"

#include <QPointer>

// The function-introduction page ("功能介绍"): the static page "introduction.html" in a web view
// on the page grey, loaded once. Made with kit::make. Main thread only.
class ZQBiddingFunctionViewController : public ZQBaseStaticViewController {
    Q_OBJECT
public:
    ZQBiddingFunctionViewController();
    ~ZQBiddingFunctionViewController() override;

    kit::WebView *functionWebView() const { return functionWebView_; }

    void showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;
    void hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QPointer<kit::WebView> functionWebView_;
};
