/*
 * Sets up the shared local message list page for contact reminders. Its Kind passes the count-down
 * push type, the page title, a notification name, two content masks, a pair of contents and the
 * count-down content. makeSource() then supplies the table source that builds the rows.
 */
#include "messages/local/ZQBiddingCountDownViewController.h"

#include "messages/local/ZQBiddingCountDownTableViewSource.h"

#include "foundation/messages/ZQMessageBarModel.h"
#include "kit/core/Registry.h"

ZQBiddingCountDownViewController::ZQBiddingCountDownViewController()
    : LocalMessageListViewController(Kind{ZQPushTypeCountDown, QStringLiteral("倒计时提醒"), QStringLiteral("userReceiveNewCountDownMessage"),
                                          ZQMessageContentNetwork | ZQMessageContentSystem | ZQMessageContentDetain,
                                          ZQMessageContentNetwork | ZQMessageContentSystem | ZQMessageContentDetain | ZQMessageContentNewBid,
                                          {ZQMessageContentSystem, ZQMessageContentDetain},
                                          ZQMessageContentCountDown})
{
}

ZQBiddingCountDownViewController::~ZQBiddingCountDownViewController() = default;

std::shared_ptr<LocalMessageTableViewSource> ZQBiddingCountDownViewController::makeSource()
{
    // The source is made with this page as both of its constructor arguments.
    return kit::make<ZQBiddingCountDownTableViewSource>(this, this);
}
