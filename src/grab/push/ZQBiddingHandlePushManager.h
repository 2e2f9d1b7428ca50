#pragma once

#include "kit/core/Service.h"

#include <QVariant>
#include <QVariantMap>

#include <memory>

class ZQBiddingAlertWindowWrapper;
class ZQMessageBarModel;

namespace kit {
class Page;
}

// The one road of every remote notification: it stores grab results, contact reminders and
// system notices in the message history, acknowledges the notification to the business
// server, and then opens the notification's page (tapped, or delivered while the app was not
// in front) or, in front, posts its banner ("MessageBarShow") and hands a new bid to the
// pop-up. A tapped banner comes here too (jumpToControllerWithModel).
//
//   ZQBiddingHandlePushManager::sharedManager()->didReceivePush(payload, 0);  // 0 active
//
// Payload: {"aps": {…}, "id": receipt id of a notice, "extMap": {"type": 100…103,
// "pushTime", "detail": {"voice", "status", "info": {…}}}}. A payload without "aps" or a
// dictionary "extMap" is ignored. Values are only ever shown as plain text, spoken, or put
// percent-encoded into the receipt's query; pages and models are picked from fixed tables.
//
// A new bid pops up only in service mode, over a current page (ZQBiddingTools::getCurrentVC)
// whose needShowAlertWindow() allows it (pages that are no page base allow it), for
// "displayType" 1 to 7. Opened pages come from PageFactory: the three message lists by class
// name and the bid detail by detail type 1 with the context {"bidId": …}; they are pushed,
// animated, on the navigation controller of the current page.
//
// The receipt and the banner of a new bid in front wait until its card's frame is drawn. What
// waits is what they need, not the payload: the receipt's two texts, and the banner's text with
// the bid's id for a tap. New bids of one turn of the event loop wait together: every receipt,
// in order, and the newest banner only (each banner would replace the one before at once).
//
// One per process (kit::Service; tests install their own). Main thread only.
class ZQBiddingHandlePushManager : public kit::Service<ZQBiddingHandlePushManager> {
public:
    ZQBiddingHandlePushManager();
    ~ZQBiddingHandlePushManager();
    ZQBiddingHandlePushManager(const ZQBiddingHandlePushManager &) = delete;
    ZQBiddingHandlePushManager &operator=(const ZQBiddingHandlePushManager &) = delete;

    static std::shared_ptr<ZQBiddingHandlePushManager> sharedManager() { return shared(); }

    // `applicationState`: 0 active, 1 inactive, 2 background.
    void didReceivePush(const QVariantMap &payload, qint64 applicationState);
    void jumpToControllerWithModel(const std::shared_ptr<ZQMessageBarModel> &model, kit::Page *parentController);
    void handlePopOverViewWithDic(const QVariantMap &payload);
    void saveMessageWithType(qint64 type, const QVariant &messageDetail, const QVariant &pushTime);
    // Starts the receipt; an absent id or type is sent as the empty text.
    static void pushStatForMessage(const QVariant &messageId, const QVariant &messageType);

    // The pop-up's wrapper, kept from the first new bid on.
    const std::shared_ptr<ZQBiddingAlertWindowWrapper> &decorationRobWraper() const { return decorationRobWraper_; }

private:
    struct AfterFrame;
    // Queues a new bid's receipt and banner behind its card's frame.
    void sendAfterFrame(const QString &receiptId, const QString &receiptType, const std::shared_ptr<ZQMessageBarModel> &banner);

    std::shared_ptr<ZQBiddingAlertWindowWrapper> decorationRobWraper_;
    std::shared_ptr<AfterFrame> afterFrame_; // the new bids whose cards' frame is still to come
};

template <>
std::shared_ptr<ZQBiddingHandlePushManager> kit::Service<ZQBiddingHandlePushManager>::makeDefault();
