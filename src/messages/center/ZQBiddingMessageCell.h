#pragma once

#include "ui/cells/ZQBaseCell.h"

namespace kit {
class Badge;
class ImageView;
class Label;
class View;
} // namespace kit

// A row of the message center (80 points): the kind's icon with the unread badge on its
// top-right corner, the kind's name, the time of the newest message on the right and its text
// on one line below. The badge hides at "0" and shows "99+" above 99.
//
//   cell->setCellModel(model);   // a ZQBiddingMessageModel
//   cell->updateCell();
//
// Main thread only.
class ZQBiddingMessageCell : public ZQBaseCell {
    Q_OBJECT
public:
    ZQBiddingMessageCell();
    ~ZQBiddingMessageCell() override;

    void updateCell() override;
    void resetCell() override;

    kit::ImageView *messageImageView() const { return messageImageView_; }
    kit::Label *messageTypeLabel() const { return messageTypeLabel_; }
    kit::Label *messageContentLabel() const { return messageContentLabel_; }
    kit::Label *messageTimeLabel() const { return messageTimeLabel_; }
    // Where the badge stands; the badge lies centred inside it.
    kit::View *messageBadgeView() const { return messageBadgeView_; }
    kit::Badge *badgeView() const { return badgeView_; }
    kit::View *separateBottomView() const { return separateBottomView_; }

private:
    kit::ImageView *messageImageView_;
    kit::Label *messageTypeLabel_;
    kit::Label *messageContentLabel_;
    kit::Label *messageTimeLabel_;
    kit::View *messageBadgeView_;
    kit::Badge *badgeView_;
    kit::View *separateBottomView_;
};
