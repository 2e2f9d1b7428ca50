#pragma once

#include "ui/pages/ZQBaseStaticViewController.h"

#include "kit/web/WebView.h"

#include <QPointer>
#include <QString>

// The web page of a system notice with a link: the link in a web view on the page grey, titled
// with h5title() ("活动信息" when empty). A notice with an empty link (empty, "<null>") shows the
// not-found state instead: the picture "systeminfo_icon" and "然而并没有找到该信息". The web view
// loads only from the hosts of the server settings (kit::WebView's rules); a banner covers its
// top. Made with kit::make, or by PageFactory ("ZQBidH5ViewController") from a context with
// "requestUrl" and "h5title". Main thread only.
class ZQBidH5ViewController : public ZQBaseStaticViewController {
    Q_OBJECT
public:
    explicit ZQBidH5ViewController(QString requestUrl = QString());
    ~ZQBidH5ViewController() override;

    QString requestUrl() const { return requestUrl_; }
    QString h5title() const { return h5title_; }
    void setH5title(const QString &title) { h5title_ = title; }

    kit::WebView *webView() const { return webView_; }

    void showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;
    void hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void showNotFound();
    void moveBanner(double bottom);

    QString requestUrl_;
    QString h5title_;
    QPointer<kit::WebView> webView_;
};
