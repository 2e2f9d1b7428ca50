#pragma once

#include "ui/PageFixture.h"
#include "grab/PopUpParts.h"

#include "grab/GrabRegistration.h"
#include "grab/cards/RobOrderCards.h"
#include "grab/cards/ZQBiddingRobOrderView.h"
#include "grab/cards/ZQBiddingRoborderModel.h"
#include "grab/popup/ZQBiddingAlertWindowWrapper.h"
#include "grab/popup/ZQRobOrderWindowImediator.h"
#include "grab/push/ZQBiddingHandlePushManager.h"

#include "ui/pages/PageFactory.h"
#include "ui/pages/ZQBaseViewController.h"

#include "foundation/log/ZQLogKey.h"
#include "foundation/storage/ZQContext.h"
#include "foundation/storage/ZQMessageQueue.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/speech/SpeechEngine.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"
#include "support/FakeSpeechEngine.h"
#include "support/ScopedService.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>

namespace grabtest {

// A page whose answers to the router's two questions a test chooses.
class TestPage : public ZQBaseViewController {
    Q_OBJECT
public:
    explicit TestPage(const QString &name = QStringLiteral("page")) { setTitle(name); }
    bool needShowAlertWindow() const override { return allowsPopUp; }
    bool handlePushMessageModel(const std::shared_ptr<ZQMessageBarModel> &model) override
    {
        handled.append(model);
        return handlesTaps;
    }
    bool allowsPopUp = true;
    bool handlesTaps = false;
    QList<std::shared_ptr<ZQMessageBarModel>> handled;
};

// A page opened through PageFactory: remembers the name or the context it was made for.
class OpenedPage : public ZQBaseViewController {
    Q_OBJECT
public:
    OpenedPage(const QString &name, const QVariantMap &context) : name(name), context(context) { setTitle(name); }
    const QString name;
    const QVariantMap context;
};

// The pop-up's parts and the router on a phone-sized window with a navigation controller
// (PageTest): grab registered, a fresh router and no pop-up wrapper yet (the router makes it),
// the fake speech engine, the window's top page as the current page, stand-in pages for
// PageFactory, an empty bid queue. Everything is put back afterwards.
class GrabTest : public uitest::PageTest {
protected:
    GrabTest()
    {
        registerGrab();
        ZQMessageQueue::sharedInstance().clear();
        ZQBiddingTools::setCurrentPageProvider([this]() -> kit::Page * { return nav ? nav->topPage() : nullptr; });
        for (const char *name : {"ZQBidSystemInfoViewController", "ZQBiddingDetainViewController",
                                 "ZQBiddingCountDownViewController", "ZQBiddingOrderCenterViewController"}) {
            const QString n = QString::fromLatin1(name);
            PageFactory::add(n, [n](const std::shared_ptr<ZQContext> &) { return kit::make<OpenedPage>(n, QVariantMap()); });
        }
        PageFactory::setDetailFactory([](qint64 type, const std::shared_ptr<ZQContext> &context) -> std::shared_ptr<ZQBaseViewController> {
            if (type != 1) return nullptr;
            return kit::make<OpenedPage>(QStringLiteral("detail"), context ? context->contextDic() : QVariantMap());
        });
    }
    ~GrabTest() override
    {
        // The pop-up goes before the window it lies in.
        scopedWrapper.reset();
        scopedPushManager.reset();
        ZQMessageQueue::sharedInstance().clear();
        PageFactory::clear();
        ZQBiddingTools::setCurrentPageProvider(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Shows a fresh test page as the current page.
    std::shared_ptr<TestPage> showPage()
    {
        auto page = kit::make<TestPage>();
        show(page);
        return page;
    }

    std::shared_ptr<ZQRobOrderWindowImediator> mediator() const { return popUpMediator(); }
    ZQBiddingRobOrderView *card() const { return popUpCard(); }
    bool popUpShows() const { return popUpIsShown(); }
    // Hands a model to the pop-up as the router does (making the pop-up's wrapper as the
    // router's first new bid does).
    static void post(const std::shared_ptr<ZQBiddingRoborderModel> &model)
    {
        ZQBiddingAlertWindowWrapper::sharedInstance();
        kit::NotificationCenter::defaultCenter().post(ZQBiddingAlertWindowWrapper::kShowBidWindowNotification,
                                                      std::static_pointer_cast<ZQBaseModel>(model));
    }
    // A pop-up model of the generic category.
    static std::shared_ptr<ZQBiddingRoborderModel> bid(const QString &bidId, const QString &voice = QStringLiteral("新订单"))
    {
        auto model = kit::ClassRegistry<ZQBiddingRoborderModel>::shared().create(QStringLiteral("ZQBidCommonRobOrderModel"));
        model->fillModelWithDic(QVariantMap{{"bidId", bidId}, {"title", "搬家服务"}, {"fee", "12"}, {"originalFee", "20"}});
        model->setSpeechStr(voice);
        model->setERobOrderType(7);
        return model;
    }
    // The codes ("co") of the usage events queued since the last call.
    static QStringList takeEventCodes()
    {
        QStringList codes;
        for (const QVariantMap &e : takeEvents()) codes << e.value(ZQLogKey::co).toString();
        return codes;
    }
    QStringList takeReports()
    {
        QStringList lines = std::exchange(reporters->lines, {});
        lines.removeIf([](const QString &l) { return !l.startsWith(QLatin1String("event ")); });
        for (QString &l : lines) l = l.section(u' ', 1, 1);
        return lines;
    }
    static void click(kit::Control *control)
    {
        const QPointF at(control->width() / 2.0, control->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &press);
        QCoreApplication::sendEvent(control, &release);
    }
    template <class T = kit::Label>
    static T *part(QWidget *card, const char *name)
    {
        return card ? card->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }

    std::shared_ptr<kit::test::FakeSpeechEngine> speech = std::make_shared<kit::test::FakeSpeechEngine>();
    kit::test::ScopedService<kit::SpeechEngine> scopedSpeech{speech};
    std::optional<kit::test::ScopedService<ZQBiddingHandlePushManager>> scopedPushManager{std::in_place,
                                                                                       std::make_shared<ZQBiddingHandlePushManager>()};
    std::optional<kit::test::ScopedService<ZQBiddingAlertWindowWrapper>> scopedWrapper{std::in_place, nullptr};
};

} // namespace grabtest
