#pragma once

#include "usercenter/center/UserCenterRowCell.h"

namespace kit {
class Badge;
} // namespace kit

// The user center's message row: icon, name, the unread total as a badge ("count"; hidden at
// 0, "99+" above 99) and the disclosure arrow.
class ZQBidUserMessageCell : public UserCenterRowCell {
    Q_OBJECT
public:
    ZQBidUserMessageCell();
    ~ZQBidUserMessageCell() override;

    void updateCell() override;

    kit::View *messageBadgeView() const { return messageBadgeView_; }
    kit::Badge *badgeView() const { return badgeView_; }

private:
    kit::View *messageBadgeView_;
    kit::Badge *badgeView_;
};
