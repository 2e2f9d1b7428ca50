#include "usercenter/about/ZQBidCopyRightView.h"

#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"

namespace {
namespace copyright {
const QColor pageGrey = kit::rgb(248, 249, 250);
const QColor labelGrey = kit::rgb(128, 128, 128);
const QColor hairline = kit::rgb(223, 223, 223);
// Equals the row's content exactly: 24 + 48 + 48 for the labels, 0.5 + 0.5 for the separators and
// four 16-point gaps add up to 185.
constexpr double rowWidth = 185;
constexpr double rowHeight = 16; // the 12-point text whole
constexpr double gap = 16;
constexpr double separatorWidth = 0.5;
constexpr double firstWidth = 24;
constexpr double otherWidth = 48;
constexpr double lineTop = 15;
constexpr double fontSize = 12;

kit::Label *makeLabel(const QString &text)
{
    auto *label = new kit::Label(text);
    label->setFontSize(fontSize);
    label->setTextColor(labelGrey);
    return label;
}
} // namespace copyright
} // namespace

const QString ZQBidCopyRightView::kCopyRightText = QStringLiteral("Copyright © 2016 Belvix. All Rights Reserved");

ZQBidCopyRightView::ZQBidCopyRightView(QWidget *parent) : kit::View(parent)
{
    topView_ = new kit::View;
    officalNetworkLabel_ = copyright::makeLabel(QStringLiteral("官网"));
    leftSeperateView_ = new kit::View;
    serviceLabel_ = copyright::makeLabel(QStringLiteral("服务条款"));
    rightSeperateView_ = new kit::View;
    privateLabel_ = copyright::makeLabel(QStringLiteral("隐私政策"));
    bottomCopyRightLabel_ = copyright::makeLabel(kCopyRightText);
    setBackgroundColor(copyright::pageGrey);
    leftSeperateView_->setBackgroundColor(copyright::hairline);
    rightSeperateView_->setBackgroundColor(copyright::hairline);

    // The labels and separators go into topView_ in display order; the row array below repeats
    // that order for the constraints.
    for (QWidget *w : {static_cast<QWidget *>(officalNetworkLabel_.data()), static_cast<QWidget *>(leftSeperateView_.data()),
                       static_cast<QWidget *>(serviceLabel_.data()), static_cast<QWidget *>(rightSeperateView_.data()),
                       static_cast<QWidget *>(privateLabel_.data())})
        topView_->addSubview(w);
    addSubview(topView_);
    addSubview(bottomCopyRightLabel_);

    kit::makeConstraints(topView_, [&](kit::ConstraintMaker &make) {
        make.centerX().top().equalTo(this);
        make.size().equalTo(QSizeF(copyright::rowWidth, copyright::rowHeight));
    });
    // Null for the first item, which is pinned to topView_'s left edge. Every later item starts
    // one gap to the right of the item before it.
    QWidget *previous = nullptr;
    const struct {
        QWidget *view;
        double width;
    } row[] = {{officalNetworkLabel_, copyright::firstWidth}, {leftSeperateView_, copyright::separatorWidth},
               {serviceLabel_, copyright::otherWidth},        {rightSeperateView_, copyright::separatorWidth},
               {privateLabel_, copyright::otherWidth}};
    for (const auto &item : row) {
        kit::makeConstraints(item.view, [&](kit::ConstraintMaker &make) {
            make.top().bottom().equalTo(topView_);
            if (previous) make.left().equalTo(kit::rightOf(previous)).offset(copyright::gap);
            else make.left().equalTo(topView_);
            make.width().equalTo(item.width);
        });
        previous = item.view;
    }
    // No width is constrained here, only the centre, the top and the height.
    kit::makeConstraints(bottomCopyRightLabel_, [&](kit::ConstraintMaker &make) {
        make.centerX().equalTo(this);
        make.top().equalTo(kit::bottomOf(topView_)).offset(copyright::lineTop);
        make.height().equalTo(copyright::rowHeight);
    });
}

ZQBidCopyRightView::~ZQBidCopyRightView() = default;
