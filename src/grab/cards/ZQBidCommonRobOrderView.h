#pragma once

#include "grab/cards/ZQBiddingRobOrderView.h"

// The pop-up card of the generic category (displayType 7): the bid's rows as caption and value
// labels made from its attribute items, laid out in attriView by the base card's attribute
// rows. From the top: speech button, title (72 points wide), "NEW!", the countdown, the rows,
// the grab button 60 points below them, the price line and the next button.
//
//   auto *card = new ZQBidCommonRobOrderView;
//   card->configViewWithData(model);   // a ZQBidCommonRobOrderModel; once per card
//
// Item values are made safe as AttributeItem says (font sizes 8–40, colours RRGGBB, black
// otherwise), and every text is plain. Without items the rows take no height (342 points in
// all). Main thread only.
class ZQBidCommonRobOrderView : public ZQBiddingRobOrderView {
    Q_OBJECT
public:
    explicit ZQBidCommonRobOrderView(QWidget *parent = nullptr);

    kit::Button *speechButton() const { return speechPart(); }
    kit::Label *titleLabel() const { return titlePart(); }
    kit::Label *comingLabel() const { return markerPart(); }
    kit::Label *timeLabel() const { return timerPart(); }
    kit::Button *robButton() const { return robPart(); }
    kit::View *priceView() const { return priceViewPart(); }
    kit::Label *priceLabel() const { return pricePart(); }
    kit::Label *orgPriceLabel() const { return orgPricePart(); }
    kit::Button *nextButton() const { return nextPart(); }
    // Whether the attribute labels have been built.
    bool hasDrawn() const { return !attriLabelKeyArray().isEmpty(); }

    void configViewWithData(const std::shared_ptr<ZQBiddingRoborderModel> &model) override;

    static constexpr double kTitleWidth = 72;
    static constexpr double kRowsGap = 28;  // rows below the title
    static constexpr double kGrabGap = 60;  // grab button below the rows
};
