/*
 * Builds the order price card. It has a price row (a caption, the paid price and the
 * struck-through original price), a hairline, an order-number row, and a return row at the card's
 * bottom with a button covering all of it. The constructor makes two bottom constraints for the
 * order number and leaves active only the one to the return row, matching returnRowShown_'s
 * initial true; showReturnRow swaps them. updateCell fills the card from a ZQBiddingBidPriceModel.
 * A tap on the button calls applyCancelOrder, which notifies the action delegate and logs a
 * statistics event.
 */
#include "detail/components/service/ZQBiddingBidPriceCell.h"

#include "detail/components/service/ZQBiddingBidPriceModel.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/system/Reporters.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"

namespace {
namespace pricecell {
const QColor red = kit::rgb(225, 47, 55);
constexpr double captionGap = 10;
constexpr double priceGap = 8;  // price to the struck price
const QSizeF arrowSize(8, 15); // the arrow image's own size
const QString cancelEvent = QStringLiteral("ZQBidCancelOrderBtn");
} // namespace pricecell
} // namespace

ZQBiddingBidPriceCell::ZQBiddingBidPriceCell()
{
    containerView_ = makeContainer();
    priceFrontLabel_ = makeCaption(containerView_, QStringLiteral("priceFrontLabel"), QStringLiteral("订单价格"));
    priceLabel_ = makeValue(containerView_, QStringLiteral("priceLabel"));
    orgPriceLabel_ = makeValue(containerView_, QStringLiteral("orgPriceLabel"));
    orgPriceLabel_->setTextColor(captionColor());
    // The price label is placed first and both neighbours are centred on it, so the taller
    // 18-point price sets the row's height.
    kit::makeConstraints(priceLabel_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::topOf(containerView_)).offset(kTitleTop);
        make.left().equalTo(kit::rightOf(priceFrontLabel_)).offset(pricecell::captionGap);
    });
    kit::makeConstraints(priceFrontLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(containerView_)).offset(kPadding);
        make.centerY().equalTo(kit::centerYOf(priceLabel_));
    });
    kit::makeConstraints(orgPriceLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(priceLabel_)).offset(pricecell::priceGap);
        make.centerY().equalTo(kit::centerYOf(priceLabel_));
        // The original price may end short of the right padding but never past it.
        make.right().lessThanOrEqualTo(kit::rightOf(containerView_)).offset(-kPadding);
    });
    // The hairline is anchored below the price label, so it moves with the price row.
    separateView_ = makeSeparator(containerView_, priceLabel_);

    orderNumFrontLabel_ = makeCaption(containerView_, QStringLiteral("orderNumFrontLabel"), QStringLiteral("订单编号"));
    orderNumLabel_ = makeValue(containerView_, QStringLiteral("orderNumLabel"));
    kit::makeConstraints(orderNumLabel_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(separateView_)).offset(kOrderNumGap);
        make.left().equalTo(kit::rightOf(orderNumFrontLabel_)).offset(pricecell::captionGap);
        make.right().lessThanOrEqualTo(kit::rightOf(containerView_)).offset(-kPadding);
    });
    kit::makeConstraints(orderNumFrontLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(containerView_)).offset(kPadding);
        make.centerY().equalTo(kit::centerYOf(orderNumLabel_));
    });

    // The return row: a hairline at its top, its text, an arrow and a button over all of it.
    cancelOrderView_ = new kit::View(containerView_);
    cancelOrderView_->setObjectName(QStringLiteral("cancelOrderView"));
    kit::makeConstraints(cancelOrderView_, [&](kit::ConstraintMaker &make) {
        // The return row spans the container's full width and sits on its bottom at a fixed
        // height.
        make.left().right().equalTo(containerView_);
        make.bottom().equalTo(kit::bottomOf(containerView_));
        make.height().equalTo(kReturnRowHeight);
    });
    cancelOrderTopLine_ = new kit::View(cancelOrderView_);
    cancelOrderTopLine_->setObjectName(QStringLiteral("cancelOrderTopLine"));
    cancelOrderTopLine_->setBackgroundColor(borderColor());
    kit::makeConstraints(cancelOrderTopLine_, [&](kit::ConstraintMaker &make) {
        make.left().right().top().equalTo(cancelOrderView_);
        make.height().equalTo(kHairline);
    });
    cancelOrderLabel_ = makeValue(cancelOrderView_, QStringLiteral("cancelOrderLabel"));
    cancelOrderLabel_->setText(QStringLiteral("申请退单"));
    kit::makeConstraints(cancelOrderLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(cancelOrderView_)).offset(kPadding);
        make.centerY().equalTo(kit::centerYOf(cancelOrderView_));
    });
    gotoCancelImageView_ = new kit::ImageView(cancelOrderView_);
    gotoCancelImageView_->setObjectName(QStringLiteral("gotoCancelImageView"));
    gotoCancelImageView_->setImage(OVCommonTools::imageNamed(QStringLiteral("messageBar_icon_next")));
    kit::makeConstraints(gotoCancelImageView_, [&](kit::ConstraintMaker &make) {
        make.right().equalTo(kit::rightOf(cancelOrderView_)).offset(-kPadding);
        make.centerY().equalTo(kit::centerYOf(cancelOrderView_));
        make.size().equalTo(pricecell::arrowSize);
    });
    cancelOrderButton_ = new kit::Button(cancelOrderView_);
    cancelOrderButton_->setObjectName(QStringLiteral("cancelOrderButton"));
    // The button is made after the label and the arrow and covers the whole row, so a tap anywhere
    // on the row triggers it.
    kit::makeConstraints(cancelOrderButton_, [&](kit::ConstraintMaker &make) { make.edges().equalTo(cancelOrderView_); });
    connect(cancelOrderButton_, &kit::Control::touchUpInside, this, &ZQBiddingBidPriceCell::applyCancelOrder);

    // The two places of the order number's bottom; the return row starts shown.
    orderNumAboveReturnRow_ = kit::makeConstraints(orderNumLabel_, [&](kit::ConstraintMaker &make) {
                                  make.bottom().equalTo(kit::topOf(cancelOrderView_)).offset(-kOrderNumGap);
                              }).first();
    orderNumAboveBottom_ = kit::makeConstraints(orderNumLabel_, [&](kit::ConstraintMaker &make) {
                               make.bottom().equalTo(kit::bottomOf(contentView())).offset(-kOrderNumGap);
                           }).first();
    // Only one bottom may be active, or the order number would be bound to two places at once. The
    // return-row one stays active because returnRowShown_ starts true.
    orderNumAboveBottom_->deactivate();
}

ZQBiddingBidPriceCell::~ZQBiddingBidPriceCell() = default;

kit::AttributedText ZQBiddingBidPriceCell::textForBidPrice(const QString &text)
{
    return kit::AttributedText(text, kit::TextAttributes().setFontSize(kPriceFontSize).setColor(pricecell::red));
}

kit::AttributedText ZQBiddingBidPriceCell::textForBidOrgPrice(const QString &text)
{
    return kit::AttributedText(
        text, kit::TextAttributes().setFontSize(kOrgPriceFontSize).setColor(captionColor()).setStrikeThrough());
}

void ZQBiddingBidPriceCell::updateCell()
{
    ZQDetailBaseComponent::updateCell();
    const auto model = std::dynamic_pointer_cast<ZQBiddingBidPriceModel>(cellModel());
    if (!model) return;
    priceLabel_->setAttributedText(textForBidPrice(model->price()));
    // The prices are compared as text. For example, "199" and "199" hide the original price, while
    // "199" and "199.00" show both.
    orgPriceLabel_->setAttributedText(model->price() == model->originalPrice() ? kit::AttributedText()
                                                                                 : textForBidOrgPrice(model->originalPrice()));
    orderNumLabel_->setText(model->orderNum());
    // Only ZQCancelOrderStateNone (-1) hides the return row. A missing state reads as 0 and shows
    // it.
    showReturnRow(model->cancelOrderStateValue() != ZQCancelOrderStateNone);
}

void ZQBiddingBidPriceCell::showReturnRow(bool shown)
{
    // The flag must stay in step with the active constraint; an unchanged state skips the
    // constraint swap and the layout pass.
    if (returnRowShown_ == shown) return;
    returnRowShown_ = shown;
    cancelOrderView_->setHidden(!shown);
    // Each branch deactivates before it activates, so the two bottoms are never active together.
    if (shown) {
        orderNumAboveBottom_->deactivate();
        orderNumAboveReturnRow_->activate();
    } else {
        orderNumAboveReturnRow_->deactivate();
        orderNumAboveBottom_->activate();
    }
    // A layout pass is requested so the card's height follows the swapped constraint.
    kit::setNeedsLayout(contentView());
}

void ZQBiddingBidPriceCell::resetCell()
{
    ZQDetailBaseComponent::resetCell();
    priceLabel_->setText(QString());
    orderNumLabel_->setText(QString());
}

void ZQBiddingBidPriceCell::applyCancelOrder()
{
    // Without an action delegate, neither the report nor the statistics event happens.
    if (!actionDelegate()) return;
    reportAction(cancelOrderButton_, ZQCellActionTagCancelOrder, cellModel());
    // The same name is passed as both arguments of the event.
    kit::Reporters::shared()->event(pricecell::cancelEvent, pricecell::cancelEvent);
}
