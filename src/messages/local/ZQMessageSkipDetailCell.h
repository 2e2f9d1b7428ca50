#pragma once

#include "messages/local/ZQMessagePlainCell.h"

namespace kit {
class Button;
} // namespace kit

// A stored message with a link ("查看订单") under a line at the bottom of its bubble; the link
// tells the action delegate (tag 0) what the row opens, unless that is empty.
// Main thread only.
class ZQMessageSkipDetailCell : public ZQMessagePlainCell {
    Q_OBJECT
public:
    ZQMessageSkipDetailCell();
    ~ZQMessageSkipDetailCell() override;

    void updateCell() override;
    void resetCell() override;
    // The link's action.
    void transformToDetail();

    kit::Button *skipDetailButton() const { return skipDetailButton_; }
    kit::View *separateView() const { return separateView_; }

private:
    kit::Button *skipDetailButton_;
    kit::View *separateView_;
};
