#pragma once

#include "detail/framework/ZQDetailBaseComponent.h"

#include "kit/ui/constraints/Constraint.h"
#include "kit/ui/views/AttributedText.h"

namespace kit {
class Button;
class ImageView;
} // namespace kit

// The order page's price row: the price paid (18 points, red), the price before discount
// (15 points, grey, struck through; nothing when both are the same), the order number and,
// unless the order cannot be returned (ZQCancelOrderStateNone), the return entry
// (`cancelOrderView`), whose tap tells the action receiver (tag ZQCellActionTagCancelOrder with
// the model) and reports the statistics event "ZQBidCancelOrderBtn".
//
// The order number's bottom is tied either to the return row or to the card's bottom: two
// constraints made once, exactly one of them active, so a reused cell switches between the
// two and keeps one height for each.
//
// Main thread only.
class ZQBiddingBidPriceCell : public ZQDetailBaseComponent {
    Q_OBJECT
public:
    ZQBiddingBidPriceCell();
    ~ZQBiddingBidPriceCell() override;

    kit::Label *priceLabel() const { return priceLabel_; }
    kit::Label *orgPriceLabel() const { return orgPriceLabel_; }
    kit::Label *orderNumLabel() const { return orderNumLabel_; }
    kit::Label *priceFrontLabel() const { return priceFrontLabel_; }
    kit::Label *orderNumFrontLabel() const { return orderNumFrontLabel_; }
    kit::Label *cancelOrderLabel() const { return cancelOrderLabel_; }
    kit::View *containerView() const { return containerView_; }
    kit::View *separateView() const { return separateView_; }
    kit::View *cancelOrderView() const { return cancelOrderView_; }
    kit::View *cancelOrderTopLine() const { return cancelOrderTopLine_; }
    kit::Button *cancelOrderButton() const { return cancelOrderButton_; }
    kit::ImageView *gotoCancelImageView() const { return gotoCancelImageView_; }
    bool isReturnRowShown() const { return returnRowShown_; }
    // The order number's bottom on the return row, and on the card's bottom.
    const kit::ConstraintRef &orderNumAboveReturnRow() const { return orderNumAboveReturnRow_; }
    const kit::ConstraintRef &orderNumAboveBottom() const { return orderNumAboveBottom_; }

    void updateCell() override;
    void resetCell() override;
    // The return entry's action.
    void applyCancelOrder();

    static kit::AttributedText textForBidPrice(const QString &text);
    static kit::AttributedText textForBidOrgPrice(const QString &text);

    static constexpr double kPriceFontSize = 18;
    static constexpr double kOrgPriceFontSize = 15;
    static constexpr double kReturnRowHeight = 44;
    static constexpr double kOrderNumGap = 15; // the order number's bottom to what follows

private:
    void showReturnRow(bool shown);

    kit::View *containerView_ = nullptr;
    kit::View *separateView_ = nullptr;
    kit::Label *priceFrontLabel_ = nullptr;
    kit::Label *priceLabel_ = nullptr;
    kit::Label *orgPriceLabel_ = nullptr;
    kit::Label *orderNumFrontLabel_ = nullptr;
    kit::Label *orderNumLabel_ = nullptr;
    kit::View *cancelOrderView_ = nullptr;
    kit::View *cancelOrderTopLine_ = nullptr;
    kit::Label *cancelOrderLabel_ = nullptr;
    kit::ImageView *gotoCancelImageView_ = nullptr;
    kit::Button *cancelOrderButton_ = nullptr;
    kit::ConstraintRef orderNumAboveReturnRow_;
    kit::ConstraintRef orderNumAboveBottom_;
    bool returnRowShown_ = true;
};
