/*
 * Turns a remote notification's payload into its effects. didReceivePush reads the type, time and
 * detail out of "extMap" and stores every type but a new bid. Then it either sends the receipt and
 * opens the notification's page, or in front posts the banner, or hands a new bid's model to the
 * pop-up through a notification. For a new bid in front, sendAfterFrame gathers the receipt and
 * banner into a shared AfterFrame batch, which PushManagerAfterFrame runs once the card's frame is
 * drawn. jumpToControllerWithModel picks the page to push from the banner model's content type.
 */
#include "grab/push/ZQBiddingHandlePushManager.h"

#include "grab/cards/RobOrderCards.h"
#include "grab/cards/ZQBiddingRoborderModel.h"
#include "grab/popup/ZQBiddingAlertWindowWrapper.h"
#include "grab/push/ZQBidGetPushCountDataSource.h"

#include "ui/banner/ZQMessageHandleProtocal.h"
#include "ui/pages/PageFactory.h"
#include "ui/pages/ZQBaseViewController.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/messages/ZQMessageModel.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "foundation/storage/ZQContext.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"
#include "kit/ui/pages/NavigationController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <functional>
#include <utility>

namespace {

// Keys of the payload and of its nested "extMap", "detail" and "info" dictionaries.
const QString kAps = QStringLiteral("aps");
const QString kExtMap = QStringLiteral("extMap");
const QString kType = QStringLiteral("type");
const QString kPushTime = QStringLiteral("pushTime");
const QString kDetail = QStringLiteral("detail");
const QString kInfo = QStringLiteral("info");
const QString kBidId = QStringLiteral("bidId");
const QString kOrderId = QStringLiteral("orderId");

// The text of a payload value for a stored message or a receipt: the empty text for an absent
// or null one, so that nothing stored or sent reads "(null)".
QString textOf(const QVariant &value) { return ZQMessageModel::textOf(value); }

// Runs work behind the window updates that are already asked for. Qt queues a window's repaint
// at low priority; a queued call posts the work at that priority one turn later, so it runs
// after the frame and after whatever that frame's painting queued. Dropped with the
// application.
class PushManagerAfterFrame : public QObject {
public:
    // The runner is made once, as a child of the application, and made again if it was destroyed;
    // with no application the work is dropped and never runs.
    static void run(std::function<void()> fn)
    {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app) return;
        static QPointer<PushManagerAfterFrame> runner;
        if (!runner) runner = new PushManagerAfterFrame(app);
        // The queued call checks the captured QPointer again, since the runner may have gone with
        // the application before the call is delivered.
        QMetaObject::invokeMethod(
            runner.data(),
            [target = runner, fn = std::move(fn)]() mutable {
                if (target) QCoreApplication::postEvent(target.data(), new Work(std::move(fn)), Qt::LowEventPriority);
            },
            Qt::QueuedConnection);
    }

protected:
    // Only Work events are handled here; every other event goes to QObject as usual. Qt deletes a
    // posted event after it is delivered, so each function runs once.
    bool event(QEvent *e) override
    {
        if (e->type() != Work::kType) return QObject::event(e);
        static_cast<Work *>(e)->fn();
        return true;
    }

private:
    explicit PushManagerAfterFrame(QObject *parent) : QObject(parent) {}
    struct Work : QEvent {
        // A custom type above QEvent::User, by which event() tells this runner's work from Qt's
        // own events.
        static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 721);
        explicit Work(std::function<void()> f) : QEvent(kType), fn(std::move(f)) {}
        std::function<void()> fn;
    };
};

} // namespace

// One batch of new bids waiting for a frame. The manager and the queued work share it, so the work
// still finds its batch after the manager has started a new one.
struct ZQBiddingHandlePushManager::AfterFrame {
    QList<std::pair<QString, QString>> receipts; // id and type texts, in arrival order
    std::shared_ptr<ZQMessageBarModel> banner;   // the newest
    // Set when the work runs; after that, the next new bid starts a fresh batch instead of joining
    // this one.
    bool sent = false;
};

// Builds the instance that kit::Service uses when none has been installed.
template <>
std::shared_ptr<ZQBiddingHandlePushManager> kit::Service<ZQBiddingHandlePushManager>::makeDefault()
{
    return std::make_shared<ZQBiddingHandlePushManager>();
}

ZQBiddingHandlePushManager::ZQBiddingHandlePushManager() = default;
ZQBiddingHandlePushManager::~ZQBiddingHandlePushManager() = default;

void ZQBiddingHandlePushManager::didReceivePush(const QVariantMap &payload, qint64 applicationState)
{
    // Without "aps", or when "extMap" is no dictionary, nothing is stored, sent or shown.
    if (!payload.contains(kAps) || !kit::isDictionary(payload.value(kExtMap))) return;
    const QVariant extMap = payload.value(kExtMap);
    const QVariant rawType = kit::lookup(extMap, kType);
    const qint64 type = kit::integerValue(rawType);
    const QVariant pushTime = kit::lookup(extMap, kPushTime);
    const QVariant detail = kit::lookup(extMap, kDetail);

    auto model = kit::make<ZQMessageBarModel>();
    model->setPushType(type);
    model->setContent(model->transforPushMessageInfoWithType(type, detail));
    model->setInfo(kit::toMap(detail));

    // New bids stay out of the message history; every other type is passed on, even a type that
    // has no case there.
    if (type != ZQPushTypeNewBid) saveMessageWithType(type, detail, pushTime);

    // A system notice's receipt is named by the payload's top-level "id"; every other type by
    // detail.info.bidId.
    const QVariant receiptId = type == ZQPushTypeSystem ? payload.value(QStringLiteral("id"))
                                                        : kit::lookup(kit::lookup(detail, kInfo), kBidId);
    // When the app is not active, the receipt goes at once and the page is opened over the current
    // page for every type, a new bid included, with no pop-up and no banner.
    if (applicationState != 0) {
        pushStatForMessage(receiptId, rawType);
        jumpToControllerWithModel(model, ZQBiddingTools::getCurrentVC());
        return;
    }
    // Active and not a new bid: the receipt is sent first, then the banner with the full model.
    if (type != ZQPushTypeNewBid) {
        pushStatForMessage(receiptId, rawType);
        kit::NotificationCenter::defaultCenter().post(QStringLiteral("MessageBarShow"), model);
        return;
    }
    // A merchant competes for a new bid: its card comes first. The receipt, the banner and the
    // list refresh it starts wait until the card's frame is drawn, in their order.
    handlePopOverViewWithDic(payload);
    // The banner keeps of the payload what a tap on it reads: the bid's id.
    auto banner = kit::make<ZQMessageBarModel>();
    banner->setPushType(type);
    banner->setContent(model->content());
    // Only the bid id is kept, nested as info.bidId so that jumpToControllerWithModel finds it
    // where it looks. Without an id the banner's info stays empty, and a tap on it leads to no
    // detail page.
    const QVariant bidId = kit::lookup(kit::lookup(detail, kInfo), kBidId);
    if (bidId.isValid()) banner->setInfo({{kInfo, QVariantMap{{kBidId, bidId}}}});
    // Both values become text now, so the waiting batch holds no part of the payload.
    sendAfterFrame(textOf(receiptId), textOf(rawType), banner);
}

void ZQBiddingHandlePushManager::sendAfterFrame(const QString &receiptId, const QString &receiptType,
                                                const std::shared_ptr<ZQMessageBarModel> &banner)
{
    // A new batch starts when none exists or the last one has already run; otherwise this bid
    // joins the batch still waiting. For example, three bids in one turn make one queued run,
    // which sends three receipts in order and posts only the third banner.
    if (!afterFrame_ || afterFrame_->sent) {
        afterFrame_ = std::make_shared<AfterFrame>();
        // The lambda holds its own reference to the batch, so the batch outlives the moment
        // afterFrame_ is replaced.
        PushManagerAfterFrame::run([waiting = afterFrame_] {
            waiting->sent = true;
            for (const auto &[id, type] : std::as_const(waiting->receipts)) pushStatForMessage(id, type);
            waiting->receipts.clear();
            // std::exchange takes the banner out as it is posted, so the finished batch no longer
            // holds it.
            kit::NotificationCenter::defaultCenter().post(QStringLiteral("MessageBarShow"), std::exchange(waiting->banner, nullptr));
        });
    }
    // The run is queued, so it cannot fire before these lines. A bid that comes later in the same
    // turn adds its receipt and replaces the banner.
    afterFrame_->receipts.append({receiptId, receiptType});
    afterFrame_->banner = banner;
}

// Builds a history entry whose content dictionary depends on the type. A type with no case still
// adds an entry, with no content set.
void ZQBiddingHandlePushManager::saveMessageWithType(qint64 type, const QVariant &messageDetail, const QVariant &pushTime)
{
    auto message = kit::make<ZQMessageModel>();
    message->setMessageType(type);
    const QVariant info = kit::lookup(messageDetail, kInfo);
    const QString time = textOf(pushTime);
    const QString text = message->messageDetailStringWithType(type, messageDetail);
    switch (type) {
    case ZQPushTypeDetain:
        // A null detail text is stored as the empty text; "success" carries the integer "status"
        // from the detail.
        message->setContentDic({{QStringLiteral("time"), time},
                                {QStringLiteral("message"), text.isNull() ? QString(QStringLiteral("")) : text},
                                {QStringLiteral("success"), kit::integerValue(kit::lookup(messageDetail, QStringLiteral("status")))},
                                {kOrderId, textOf(kit::lookup(info, kOrderId))}});
        break;
    case ZQPushTypeCountDown:
        message->setContentDic({{QStringLiteral("time"), time},
                                {QStringLiteral("message"), text.isNull() ? QString(QStringLiteral("")) : text},
                                {kOrderId, textOf(kit::lookup(info, kOrderId))}});
        break;
    case ZQPushTypeSystem:
        // A system notice stores info.value as its message, with an empty url.
        message->setContentDic({{QStringLiteral("time"), time},
                                {QStringLiteral("message"), textOf(kit::lookup(info, QStringLiteral("value")))},
                                {QStringLiteral("url"), QStringLiteral("")}});
        break;
    default: break;
    }
    // With no message history, the entry is dropped.
    if (const auto history = ZQBiddingSettingManager::sharedManager()->messageHistory())
        history->addNewMessageWithModel(message);
}

void ZQBiddingHandlePushManager::pushStatForMessage(const QVariant &messageId, const QVariant &messageType)
{
    // Each receipt gets a fresh data source that is let go at once; its request was told not to
    // cancel on release, so it still finishes.
    kit::make<ZQBidGetPushCountDataSource>()->pushStatForMessage(textOf(messageId), textOf(messageType));
}

void ZQBiddingHandlePushManager::handlePopOverViewWithDic(const QVariantMap &payload)
{
    const auto setting = ZQBiddingSettingManager::sharedManager()->userSetting();
    // A user in relax service type gets no pop-up; with no setting loaded, the bid goes on to the
    // checks below.
    if (setting && setting->userServiceType() == ZQUserServiceTypeRelax) return;
    kit::Page *current = ZQBiddingTools::getCurrentVC();
    if (!current) return;
    // A page derived from ZQBaseViewController can refuse the pop-up; any other kind of current
    // page allows it.
    if (auto *page = qobject_cast<ZQBaseViewController *>(current); page && !page->needShowAlertWindow()) return;

    const QVariant detail = kit::lookup(payload.value(kExtMap), kDetail);
    const QVariant voice = kit::lookup(detail, QStringLiteral("voice"));
    const QVariant info = kit::lookup(detail, kInfo);
    // Without an "info" dictionary there is nothing to fill the model from.
    if (!kit::isDictionary(info)) return;

    const qint64 displayType = kit::integerValue(kit::lookup(info, QStringLiteral("displayType")));
    // The wrapper is taken before the display type is checked, so it is kept even when this bid
    // shows no card.
    decorationRobWraper_ = ZQBiddingAlertWindowWrapper::sharedInstance();
    const QString modelClass = RobOrderCards::modelClassName(displayType);
    // RobOrderCards gives a null class name for a display type it does not know; no pop-up follows
    // then.
    if (modelClass.isNull()) return;
    const auto model = kit::ClassRegistry<ZQBiddingRoborderModel>::shared().create(modelClass);
    // The registry yields no model for a class name it cannot create.
    if (!model) return;
    model->fillModelWithDic(info);
    // The voice is kept as text, to be spoken as it stands; a missing voice gives the empty text.
    model->setSpeechStr(textOf(voice));
    model->setERobOrderType(displayType);
    // The model reaches the pop-up only through this notification, under the wrapper's name.
    kit::NotificationCenter::defaultCenter().post(ZQBiddingAlertWindowWrapper::kShowBidWindowNotification,
                                                  std::static_pointer_cast<ZQBaseModel>(model));
}

void ZQBiddingHandlePushManager::jumpToControllerWithModel(const std::shared_ptr<ZQMessageBarModel> &model,
                                                           kit::Page *parentController)
{
    if (!parentController || !model) return;
    // A current page that handles push models itself gets the first say; if it takes the model, no
    // page is pushed.
    if (auto *handler = dynamic_cast<ZQMessageHandleProtocal *>(parentController); handler && handler->handlePushMessageModel(model))
        return;
    kit::NavigationController *nav = parentController->navigationController();
    // Without a navigation controller, nothing opens.
    if (!nav) return;
    std::shared_ptr<kit::Page> page;
    // The three message lists open by class name; any other content type opens nothing.
    switch (model->contentType()) {
    case ZQMessageContentSystem: page = PageFactory::create(QStringLiteral("ZQBidSystemInfoViewController")); break;
    case ZQMessageContentDetain: page = PageFactory::create(QStringLiteral("ZQBiddingDetainViewController")); break;
    case ZQMessageContentCountDown: page = PageFactory::create(QStringLiteral("ZQBiddingCountDownViewController")); break;
    case ZQMessageContentNewBid: {
        // The banner model keeps "detail" as a dictionary. Only an "info" dictionary that names
        // a bid leads to one: an empty detail, an "info" of another kind or without a bid id
        // would open a detail page of no bid.
        const QVariant info = model->info().value(kInfo);
        const QString bidId = kit::isDictionary(info) ? textOf(kit::lookup(info, kBidId)) : QString();
        if (bidId.isEmpty()) break;
        auto context = std::make_shared<ZQContext>();
        context->contextDic().insert(kBidId, bidId);
        // Detail type 1, with a context that holds the bid id as text.
        page = PageFactory::createDetail(1, context);
        break;
    }
    default: break;
    }
    if (page) nav->pushPage(page, true);
}
