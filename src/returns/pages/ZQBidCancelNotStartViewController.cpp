/*
 * Builds the page for an order whose return window is not open yet, then fills in when that window
 * opens and closes. viewDidLoad stacks an icon and three centred labels (a fixed status line, a
 * fixed explanation and an empty time line) and only then sends the return information request,
 * because its answer writes into the time line. A successful answer sets that line to
 * "<open>至<close>" from its openTime and closeTime fields. A failure goes first to the shared
 * failure rows; otherwise its own description, if it has one, shows in the notice popup.
 */
#include "returns/pages/ZQBidCancelNotStartViewController.h"

#include "returns/requests/ReturnCalls.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Values.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"

namespace {
namespace notstartpage {
const QColor labelGrey = kit::rgb(128, 128, 128);
} // namespace notstartpage
} // namespace

ZQBidCancelNotStartViewController::ZQBidCancelNotStartViewController(QString orderId) : ReturnPage(std::move(orderId)) {}

ZQBidCancelNotStartViewController::~ZQBidCancelNotStartViewController() = default;

void ZQBidCancelNotStartViewController::viewDidLoad()
{
    ReturnPage::viewDidLoad();
    kit::View *root = pageView();
    bgImageView_ = new kit::ImageView;
    bgImageView_->setObjectName(QStringLiteral("bgImageView"));
    bgImageView_->setImage(OVCommonTools::imageNamed(QStringLiteral("cancelOrder_bg_icon")));
    root->addSubview(bgImageView_);
    kit::makeConstraints(bgImageView_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(root).offset(89);
        make.centerX().equalTo(root);
        make.width().height().equalTo(117);
    });
    // Each label is centred on the page, `gap` points under the bottom of `above`, so the lines
    // chain: image, then status 34 below, info 26 below that, time 18 below that.
    const auto line = [&](const QString &text, double size, const QColor &color, QWidget *above, double gap) {
        auto *l = new kit::Label(text);
        l->setFontSize(size);
        l->setTextColor(color);
        root->addSubview(l);
        kit::makeConstraints(l, [&](kit::ConstraintMaker &make) {
            make.top().equalTo(kit::bottomOf(above)).offset(gap);
            make.centerX().equalTo(root);
        });
        return l;
    };
    statusLabel_ = line(QStringLiteral("目前不能申请退单哦"), 16, Qt::black, bgImageView_, 34);
    statusLabel_->setObjectName(QStringLiteral("statusLabel"));
    infoLabel_ = line(QStringLiteral("本笔订单的退单申请开放和关闭时间为"), 14, notstartpage::labelGrey, statusLabel_, 26);
    infoLabel_->setObjectName(QStringLiteral("infoLabel"));
    timeInfoLabel_ = line(QString(), 14, notstartpage::labelGrey, infoLabel_, 18);
    timeInfoLabel_->setObjectName(QStringLiteral("timeInfoLabel"));
    // Sent last, so timeInfoLabel_ already exists when dataSourceDidFinish sets its text.
    startInformationRequest();
}

void ZQBidCancelNotStartViewController::dataSourceDidFinish(OVDataSource *dataSource)
{
    if (!dataSource) return;
    const QVariant data = ReturnCalls::resultData(dataSource->data());
    // An answer without usable result data leaves the time line as it is, empty on first load.
    if (!data.isValid()) return;
    const QString open = ReturnCalls::text(kit::lookup(data, QStringLiteral("openTime")));
    const QString close = ReturnCalls::text(kit::lookup(data, QStringLiteral("closeTime")));
    // A window without one of its ends says nothing rather than half a period.
    timeInfoLabel_->setText(open.isEmpty() || close.isEmpty() ? QString() : QStringLiteral("%1至%2").arg(open, close));
}

void ZQBidCancelNotStartViewController::dataSourceFailed(OVDataSource *, const kit::Error &error)
{
    // Only an error that none of the shared rows took, and that carries a description, shows that
    // description.
    if (reactToCommonFailure(error)) return;
    if (!error.localizedDescription.isEmpty()) showWarningViewWithTitle(kNoticeTitle, error.localizedDescription);
}
