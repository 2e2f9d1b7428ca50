#pragma once

#include "usercenter/center/UserCenterRowCell.h"

namespace kit {
class Button;
} // namespace kit

// The balance row: icon, name, the coin and the balance (red) and the refresh button, which
// tells the action delegate (tag 0, no parameter). No selection highlight.
class ZQBidUserBalanceCell : public UserCenterRowCell {
    Q_OBJECT
public:
    ZQBidUserBalanceCell();
    ~ZQBidUserBalanceCell() override;

    void updateCell() override;
    void resetCell() override;

    kit::ImageView *balancePicImageView() const { return balancePic_; }
    kit::Label *balanceNumberLabel() const { return balanceNumber_; }
    kit::Button *balanceRefreshButton() const { return refreshButton_; }

private:
    kit::ImageView *balancePic_;
    kit::Label *balanceNumber_;
    kit::Button *refreshButton_;
};
