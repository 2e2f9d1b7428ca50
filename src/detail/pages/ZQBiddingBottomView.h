#pragma once

#include "kit/ui/views/View.h"

#include <QVariantList>

#include <functional>

namespace kit {
class Button;
class Label;
} // namespace kit

// The bid detail's grab bar, 60 points high along the page's bottom: the price the merchant
// pays ("previlage"), the price before discount struck through in grey when it differs
// ("originFee"), and the grab button: red "抢单" while the bid is open ("bidState" "0"), grey and
// disabled "已抢完" otherwise.
//
//   auto *bar = new ZQBiddingBottomView;
//   bar->addTarget([page] { page->robBidAction(); });
//   bar->configWithAraray(source->otherDataArray());   // the newest page extras
//
// configWithAraray() takes the list's last entry, whatever it holds: an entry without
// "bidState" (an answer whose extras had only a "log") gives the grey, disabled "已抢完", and a
// missing price shows nothing. Main thread only.
class ZQBiddingBottomView : public kit::View {
    Q_OBJECT
public:
    explicit ZQBiddingBottomView(QWidget *parent = nullptr);
    ~ZQBiddingBottomView() override;

    kit::Label *priceLabel() const { return priceLabel_; }
    kit::Label *originalPriceLabel() const { return originalPriceLabel_; }
    kit::Button *bidButton() const { return bidButton_; }

    void configWithAraray(const QVariantList &extras);
    // The button's action for a touch that ends inside it.
    void addTarget(std::function<void()> action);

    static constexpr double kHeight = 60;

private:
    kit::Label *priceFrontLabel_;
    kit::Label *priceLabel_;
    kit::Label *originalPriceLabel_;
    kit::Button *bidButton_;
};
