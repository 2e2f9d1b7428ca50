#pragma once

#include "messages/local/LocalMessageListViewController.h"

// The list of stored contact reminders ("倒计时提醒").
//
//   nav->pushPage(kit::make<ZQBiddingCountDownViewController>(), true);
class ZQBiddingCountDownViewController : public LocalMessageListViewController {
    Q_OBJECT
public:
    ZQBiddingCountDownViewController();
    ~ZQBiddingCountDownViewController() override;

protected:
    std::shared_ptr<LocalMessageTableViewSource> makeSource() override;
};
