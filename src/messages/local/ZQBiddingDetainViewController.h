#pragma once

#include "messages/local/LocalMessageListViewController.h"

// The list of stored grab results ("抢单结果提醒").
//
//   nav->pushPage(kit::make<ZQBiddingDetainViewController>(), true);
class ZQBiddingDetainViewController : public LocalMessageListViewController {
    Q_OBJECT
public:
    ZQBiddingDetainViewController();
    ~ZQBiddingDetainViewController() override;

protected:
    std::shared_ptr<LocalMessageTableViewSource> makeSource() override;
};
