/*
 * Shows a notice's linked web page. viewDidLoad() sets the title and then either builds a web view
 * limited to the server settings' hosts and loads the link, or, when there is no link, lays out a
 * centred not-found picture and text. showMessageBar() and hideMessageBar() slide the banner by
 * re-pinning its bottom relative to the root view's top and animating the layout.
 */
#include "messages/notice/ZQBidH5ViewController.h"

#include "ui/banner/ZQBiddingMessageBar.h"

#include "foundation/network/ServerSettings.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/View.h"

#include <QUrl>

namespace {
namespace noticeweb {
const QColor pageGrey = kit::rgb(248, 249, 250);
const QColor labelGrey = kit::rgb(128, 128, 128);
constexpr double pictureSide = 117;
constexpr double labelGap = 10;
constexpr double slideSeconds = 0.2;

// Gathers the hosts of the three server base addresses in lower case, skipping empty hosts and
// duplicates; for example, two bases on the same host give one entry.
QStringList noticeWebHosts()
{
    const auto settings = ServerSettings::shared();
    QStringList hosts;
    for (const QString &base : {settings->businessBase, settings->passportBase, settings->staticPagesBase}) {
        const QString host = QUrl(base).host().toLower();
        if (!host.isEmpty() && !hosts.contains(host)) hosts << host;
    }
    return hosts;
}
} // namespace noticeweb
} // namespace

ZQBidH5ViewController::ZQBidH5ViewController(QString requestUrl) : requestUrl_(std::move(requestUrl)) {}

ZQBidH5ViewController::~ZQBidH5ViewController() = default;

void ZQBidH5ViewController::viewDidLoad()
{
    ZQBaseStaticViewController::viewDidLoad();
    kit::View *root = pageView();
    root->setBackgroundColor(Qt::white);
    setTitle(OVCommonTools::isEmptyString(h5title_) ? QStringLiteral("活动信息") : h5title_);
    if (OVCommonTools::isEmptyString(requestUrl_)) {
        showNotFound();
        // Returning here leaves webView_ null, so webView() returns null on the not-found page.
        return;
    }
    webView_ = new kit::WebView;
    webView_->setObjectName(QStringLiteral("noticeWebView"));
    // The allowed hosts are set before loadUrl() below.
    webView_->setAllowedHosts(noticeweb::noticeWebHosts());
    webView_->setPageBackground(noticeweb::pageGrey);
    root->addSubview(webView_);
    // The web view fills the whole root view.
    kit::makeConstraints(webView_, [&](kit::ConstraintMaker &make) { make.edges().equalTo(root); });
    webView_->loadUrl(QUrl(requestUrl_));
}

void ZQBidH5ViewController::viewWillAppear(bool animated)
{
    ZQBaseStaticViewController::viewWillAppear(animated);
    OVCommonTools::setStatusBarHidden(false);
    OVCommonTools::setStatusBarStyle(0);
}

void ZQBidH5ViewController::showNotFound()
{
    kit::View *root = pageView();
    auto *picture = new kit::ImageView(kit::Image::named(QStringLiteral("systeminfo_icon")));
    picture->setObjectName(QStringLiteral("noticeNotFoundPicture"));
    root->addSubview(picture);
    kit::makeConstraints(picture, [&](kit::ConstraintMaker &make) {
        make.center().equalTo(root);
        // The picture is a 117-point square centred in the page; the label sits 10 below it and is
        // only centred horizontally, so its width follows its text.
        make.size().equalTo(QSizeF(noticeweb::pictureSide, noticeweb::pictureSide));
    });
    auto *label = new kit::Label(QStringLiteral("然而并没有找到该信息"));
    label->setObjectName(QStringLiteral("noticeNotFoundLabel"));
    label->setFontSize(15);
    label->setTextColor(noticeweb::labelGrey);
    label->setTextAlignment(kit::TextAlignment::Center);
    root->addSubview(label);
    kit::makeConstraints(label, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(picture)).offset(noticeweb::labelGap);
        make.centerX().equalTo(root);
    });
}

// The banner covers the page's top; the page's own views stay.
void ZQBidH5ViewController::showMessageBar(const std::shared_ptr<ZQMessageBarModel> &)
{
    const QWidget *v = viewIfLoaded();
    // The banner moves only when the page wants it, its view exists, that view is not a top-level
    // window of its own, and it is visible. The model is not read.
    if (!needShowMesageBar() || !v || v->window() == v || !v->isVisible()) return;
    // Pinning the bar's bottom kHeight below the root's top brings the whole bar into view over
    // the page.
    moveBanner(ZQBiddingMessageBar::kHeight);
}

void ZQBidH5ViewController::hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &)
{
    // Putting the bar's bottom back on the root's top moves it up out of view; this happens only
    // once the view exists.
    if (isViewLoaded()) moveBanner(0);
}

void ZQBidH5ViewController::moveBanner(double bottom)
{
    QWidget *root = view();
    // With no bar, only the layout pass runs.
    if (ZQBiddingMessageBar *bar = messageBar())
        kit::updateConstraints(bar, [&](kit::ConstraintMaker &make) { make.bottom().equalTo(kit::topOf(root)).offset(bottom); });
    // The change is animated over 0.2 seconds.
    kit::animateLayout(root, noticeweb::slideSeconds);
}
