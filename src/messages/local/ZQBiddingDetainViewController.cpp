/*
 * Sets up the shared local message list page for grab results. Its Kind passes the detain push
 * type, the page title, a notification name and the content masks, and makeSource() supplies the
 * source that turns stored results into rows.
 */
#include "messages/local/ZQBiddingDetainViewController.h"

#include "messages/local/ZQBiddingDetainTableViewSource.h"

#include "foundation/messages/ZQMessageBarModel.h"
#include "kit/core/Registry.h"

ZQBiddingDetainViewController::ZQBiddingDetainViewController()
    : LocalMessageListViewController(Kind{ZQPushTypeDetain, QStringLiteral("抢单结果提醒"), QStringLiteral("userReceiveNewDetainMessage"),
                                          ZQMessageContentNetwork | ZQMessageContentSystem | ZQMessageContentCountDown,
                                          ZQMessageContentNetwork | ZQMessageContentSystem | ZQMessageContentCountDown | ZQMessageContentNewBid,
                                          {ZQMessageContentSystem, ZQMessageContentCountDown},
                                          ZQMessageContentDetain})
{
}

ZQBiddingDetainViewController::~ZQBiddingDetainViewController() = default;

std::shared_ptr<LocalMessageTableViewSource> ZQBiddingDetainViewController::makeSource()
{
    // The source is made with this page as both of its constructor arguments.
    return kit::make<ZQBiddingDetainTableViewSource>(this, this);
}
