#pragma once

#include "grab/cards/RobOrderCategory.h"
#include "grab/cards/ZQBiddingRobOrderView.h"

// The card of a category with fixed fields, built from the category's table (RobOrderCategory):
// along the top the speech button, the title, "NEW!" and the countdown; then one row per field,
// its caption in grey and its value; then the grab button, the price line and the next button.
// Each label and button carries its outlet name as object name ("titleLabel", "commingLabel",
// "timerLabel", "priceLabel", "orgPriceLabel", "robOrderButton", "showNextButton",
// "speechButton", and per field "<field>Label" and its caption label).
//
//   class ZQBidWashCleanRobOrderView : public CategoryRobOrderView {
//   public:
//       ZQBidWashCleanRobOrderView() : CategoryRobOrderView(RobOrderCategory::washClean()) {}
//   };
//
// Its height follows its rows; the pop-up sets its width. Main thread only.
class CategoryRobOrderView : public ZQBiddingRobOrderView {
    Q_OBJECT
public:
    const RobOrderCategory &category() const { return category_; }

    kit::Label *titleLabel() const { return titlePart(); }
    kit::Label *commingLabel() const { return markerPart(); }
    kit::Label *timerLabel() const { return timerPart(); }
    kit::Label *priceLabel() const { return pricePart(); }
    kit::Label *orgPriceLabel() const { return orgPricePart(); }
    kit::Button *robOrderButton() const { return robPart(); }
    kit::Button *showNextButton() const { return nextPart(); }
    kit::Button *speechButton() const { return speechPart(); }
    // A field's value or caption label by its outlet name ("budgetLabel", "budgetFrontLabel");
    // null for another name.
    kit::Label *outlet(const QString &name) const;

    // The base's, then the title, each field (its model field's text) and the prices.
    void configViewWithData(const std::shared_ptr<ZQBiddingRoborderModel> &model) override;

    static constexpr double kFieldsGap = 24; // below the title
    static constexpr double kRowGap = 12;
    static constexpr double kGrabGap = 30;   // grab button below the rows

protected:
    explicit CategoryRobOrderView(const RobOrderCategory &category, QWidget *parent = nullptr);

private:
    const RobOrderCategory &category_;
};
