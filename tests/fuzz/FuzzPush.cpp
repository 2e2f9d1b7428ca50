#include "FuzzApp.h"

#include "grab/GrabRegistration.h"
#include "grab/popup/ZQBiddingAlertWindowWrapper.h"
#include "grab/popup/ZQRobOrderWindowImediator.h"
#include "grab/push/ZQBiddingHandlePushManager.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "foundation/storage/ZQContext.h"
#include "foundation/storage/ZQMessageQueue.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/speech/SpeechEngine.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/windows/Window.h"
#include "support/FakeSpeechEngine.h"
#include "ui/pages/PageFactory.h"
#include "ui/pages/ZQBaseViewController.h"

#include <QJsonDocument>
#include <QJsonObject>


// Remote notifications as the push channel delivers them, through the router: stored messages,
// banners, pages opened, and new bids on the pop-up, whose card is built from the bid's
// "displayType" and shown, spoken and counted down to its end.
//
// Input: the application state (0 active, 1 inactive, 2 background), the service mode ("rest"
// or anything else for service), and the channel's notification object as JSON, separated by
// lines "--".
namespace {

struct PushRig {
    PushRig()
    {
        fuzz::App::shared();
        registerGrab();
        ZQBiddingTools::setCurrentPageProvider([this]() -> kit::Page * { return nav ? nav->topPage() : nullptr; });
        for (const char *name : {"ZQBidSystemInfoViewController", "ZQBiddingDetainViewController",
                                 "ZQBiddingCountDownViewController", "ZQBiddingOrderCenterViewController"}) {
            PageFactory::add(QString::fromLatin1(name),
                             [](const std::shared_ptr<ZQContext> &) { return kit::make<ZQBaseViewController>(); });
        }
        PageFactory::setDetailFactory([](qint64, const std::shared_ptr<ZQContext> &) { return kit::make<ZQBaseViewController>(); });
        nav = std::make_shared<kit::NavigationController>(kit::make<ZQBaseViewController>());
        window.setRootPage(nav);
        window.makeKeyAndVisible();
    }

    kit::test::ScopedService<kit::SpeechEngine> speech{std::make_shared<kit::test::FakeSpeechEngine>()};
    kit::test::ScopedService<ZQBiddingHandlePushManager> router{std::make_shared<ZQBiddingHandlePushManager>()};
    kit::Window window;
    std::shared_ptr<kit::NavigationController> nav;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::App &app = fuzz::App::shared();
    static auto *rig = new PushRig;
    const QList<QByteArray> f = fuzz::fields(fuzz::bytes(data, size), 3);
    const qint64 state = qBound(0, f[0].trimmed().toInt(), 2);
    app.manager->userSetting()->setUserServiceType(f[1].trimmed() == "rest" ? ZQUserServiceTypeRelax : ZQUserServiceTypeService);

    // What the channel hands on: the message's "notification" object as values.
    const QJsonObject notification = QJsonDocument::fromJson(f[2]).object();
    ZQBiddingHandlePushManager::sharedManager()->didReceivePush(notification.toVariantMap(), state);
    app.settle();

    // Every card counts down to its end, and the pop-up goes once no bid is left.
    for (int i = 0; i < 4 * int(ZQMessageQueue::kMaxPendingBids); ++i) {
        const auto wrapper = ZQBiddingAlertWindowWrapper::hasInstance() ? ZQBiddingAlertWindowWrapper::sharedInstance() : nullptr;
        if (!wrapper || !wrapper->imediator() || !wrapper->imediator()->isShow()) break;
        app.time.advance(20);
        app.settle();
    }
    rig->nav->popToRootPage(false);
    app.settle();
    return 0;
}
