/*
 * Builds the bid detail's supplement row on the shared card and fills it from the model. The
 * request's text view is laid exactly over a fixed 80-point box, so the row's height never depends
 * on the text. The hint bar's state is set by each update from the measured height, and by the
 * text view's drag callbacks.
 */
#include "detail/components/supplement/ZQBiddingSummplymentInfoCell.h"

#include "detail/components/supplement/DetailTextView.h"
#include "detail/components/supplement/ZQBiddingSummplymentInfoModel.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"

namespace {
namespace supplement {
const QString unfilled = QStringLiteral("未填写");
constexpr double captionGap = 8; // caption to the request box
constexpr double barAlpha = 0.5;
constexpr double barRadius = 3;
} // namespace supplement
} // namespace

ZQBiddingSummplymentInfoCell::ZQBiddingSummplymentInfoCell()
{
    containerView_ = makeContainer();
    titleLabel_ = makeTitle(containerView_);
    separateView_ = makeSeparator(containerView_, titleLabel_);
    specialRequestFrontLabel_ = makeCaption(containerView_, QStringLiteral("specialRequestFrontLabel"), QStringLiteral("特殊要求"));
    kit::makeConstraints(specialRequestFrontLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(containerView_)).offset(kPadding);
        make.top().equalTo(kit::bottomOf(separateView_)).offset(kTitleTop);
    });
    // The box's place; the request's text view lies exactly over it.
    specialRequestTextView_ = new kit::View(containerView_);
    specialRequestTextView_->setObjectName(QStringLiteral("specialRequestTextView"));
    kit::makeConstraints(specialRequestTextView_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(specialRequestFrontLabel_)).offset(supplement::captionGap);
        make.left().equalTo(kit::leftOf(containerView_)).offset(kPadding);
        make.right().equalTo(kit::rightOf(containerView_)).offset(-kPadding);
        make.height().equalTo(kBoxHeight);
        // The box's height is fixed and its bottom sits 14 above the card's bottom, so the card is
        // 144.5 points (14+14+0.5+14+8+80+14) plus the title's and caption's heights, whatever the
        // request.
        make.bottom().equalTo(kit::bottomOf(containerView_)).offset(-kTitleTop);
    });

    specialRequestContentTextView_ = new DetailTextView(containerView_);
    specialRequestContentTextView_->setObjectName(QStringLiteral("specialRequestContentTextView"));
    specialRequestContentTextView_->textLabel()->setTextColor(valueColor());
    // Routes the text view's drag callbacks to this cell, which hides and shows the hint bar
    // through them.
    specialRequestContentTextView_->setDelegate(this);
    kit::makeConstraints(specialRequestContentTextView_,
                         [&](kit::ConstraintMaker &make) { make.edges().equalTo(specialRequestTextView_); });

    specialTextViewScrollBar_ = new kit::View(containerView_);
    specialTextViewScrollBar_->setObjectName(QStringLiteral("specialTextViewScrollBar"));
    specialTextViewScrollBar_->setBackgroundColor(captionColor());
    specialTextViewScrollBar_->setAlpha(supplement::barAlpha);
    specialTextViewScrollBar_->setCornerRadius(supplement::barRadius);
    kit::makeConstraints(specialTextViewScrollBar_, [&](kit::ConstraintMaker &make) {
        make.height().equalTo(kBarHeight);
        make.width().equalTo(kBarWidth);
        // Pinned to the box's frame, not to its content, so the bar stays 5 below the box's top
        // and 3 in from its right edge whatever the scroll position.
        make.top().equalTo(kit::topOf(specialRequestContentTextView_)).offset(kBarTop);
        make.right().equalTo(kit::rightOf(specialRequestContentTextView_)).offset(-kBarInset);
    });
}

ZQBiddingSummplymentInfoCell::~ZQBiddingSummplymentInfoCell() = default;

void ZQBiddingSummplymentInfoCell::showScrollBar(bool shown)
{
    // The flag and the visibility change together, so isScrollBarShown() answers even while the
    // cell is off screen.
    scrollBarShown_ = shown;
    specialTextViewScrollBar_->setHidden(!shown);
}

void ZQBiddingSummplymentInfoCell::updateCell()
{
    ZQDetailBaseComponent::updateCell();
    const auto model = std::dynamic_pointer_cast<ZQBiddingSummplymentInfoModel>(cellModel());
    // Without a model of this type the method returns before any text is set, so the labels keep
    // what they last showed.
    if (!model) return;
    titleLabel_->setText(model->title());
    const QString request = model->specialRequest();
    specialRequestContentTextView_->setText(OVCommonTools::isEmptyString(request) ? supplement::unfilled : request);
    // Measured at the fixed 280 width, not at the box's laid-out width: a request 80 or more
    // points high at that width shows the bar, and one 79 high hides it.
    const double height = specialRequestContentTextView_->sizeThatFits(QSizeF(kMeasureWidth, 0)).height();
    showScrollBar(height >= kMoreHeight);
}

void ZQBiddingSummplymentInfoCell::resetCell()
{
    ZQDetailBaseComponent::resetCell();
    titleLabel_->setText(QString());
    // Clears both texts; the bar keeps the state left by the last update or drag.
    specialRequestContentTextView_->setText(QString());
}

void ZQBiddingSummplymentInfoCell::scrollViewWillBeginDragging(kit::ScrollView *)
{
    showScrollBar(false);
}

void ZQBiddingSummplymentInfoCell::scrollViewDidEndDragging(kit::ScrollView *, bool)
{
    // The deceleration flag is ignored: the bar shows again as soon as the drag ends.
    showScrollBar(true);
}
