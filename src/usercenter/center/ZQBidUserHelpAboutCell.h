#pragma once

#include "usercenter/center/UserCenterRowCell.h"

// A user-center row that opens a page: icon, name and the disclosure arrow.
class ZQBidUserHelpAboutCell : public UserCenterRowCell {
    Q_OBJECT
public:
    ZQBidUserHelpAboutCell() : UserCenterRowCell(true) {}
};
