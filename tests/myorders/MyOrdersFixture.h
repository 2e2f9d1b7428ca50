#pragma once

#include "ui/PageFixture.h"

#include "myorders/MyOrdersRegistration.h"

#include "ui/pages/PageFactory.h"
#include "ui/pages/ZQBaseViewController.h"

#include "foundation/log/ZQLogKey.h"
#include "foundation/network/OVRequestCache.h"
#include "foundation/network/ServerSettings.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "foundation/storage/ZQContext.h"
#include "kit/net/HttpTransport.h"
#include "kit/ui/UiTestSupport.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/views/Label.h"
#include "support/ProcessEvents.h"
#include "support/RecordingUrlOpener.h"
#include "support/SandboxProcess.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

namespace orderstest {

// What the detail factory was asked for, and the page it gave: a plain page with the context.
class DetailStandIn : public ZQBaseViewController {
    Q_OBJECT
public:
    explicit DetailStandIn(QVariantMap context) : context(std::move(context)) { setTitle(QStringLiteral("订单详情")); }
    const QVariantMap context;
};

// My orders registered on a phone-sized window with a navigation controller (PageTest), the
// detail factory recording what it opens, the URL opener recording.
class MyOrdersTest : public uitest::PageTest {
protected:
    MyOrdersTest()
    {
        registerMyOrders();
        PageFactory::setDetailFactory(
            [this](qint64 type, const std::shared_ptr<ZQContext> &context) -> std::shared_ptr<ZQBaseViewController> {
                const QVariantMap dic = context ? context->contextDic() : QVariantMap();
                details.append({type, dic});
                return kit::make<DetailStandIn>(dic);
            });
    }
    ~MyOrdersTest() override
    {
        PageFactory::clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void setIncremental(bool on) { manager->globalSetting()->setSupportAutoIncr(on); }

    // The codes ("co") of the usage events queued since the last call.
    static QStringList takeEventCodes()
    {
        QStringList codes;
        for (const QVariantMap &e : takeEvents()) codes << e.value(ZQLogKey::co).toString();
        return codes;
    }
    // The statistics events reported since the last call.
    QStringList takeStatistics()
    {
        QStringList events;
        for (const QString &line : std::exchange(reporters->lines, {}))
            if (line.startsWith(QLatin1String("event "))) events << line.section(u' ', 1, 1);
        return events;
    }
    template <class T = kit::Label>
    static T *part(QWidget *in, const char *name)
    {
        return in ? in->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }

    kit::test::RecordingUrlOpener opener;
    QList<QPair<qint64, QVariantMap>> details;
};

// MyOrdersTest against one sandbox shared by the suite. Tests that change orders make a
// merchant of their own (merchantWithOrders), so that they leave the demo merchant's orders as
// seeded: 28 waiting, 23 in service, 25 finished, of every kind.
class SandboxOrdersTest : public MyOrdersTest {
protected:
    static void SetUpTestSuite()
    {
        sandbox_ = new kit::test::SandboxProcess;
        if (!sandbox_->start()) ADD_FAILURE() << qPrintable(sandbox_->errorText());
    }
    static void TearDownTestSuite()
    {
        delete sandbox_;
        sandbox_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(sandbox_ && sandbox_->isRunning());
        const auto settings =
            ServerSettings::fromSandboxInfo(QJsonDocument(sandbox_->info()).toJson(QJsonDocument::Compact));
        ASSERT_TRUE(settings.has_value());
        scopedServers.emplace(std::make_shared<ServerSettings>(*settings));
        ASSERT_FALSE(settings->trustCertificateAuthority().isSet());
        OVRequestCache::sharedCache()->setStoragePath(QString());
        sandbox_->clearRequests();
    }
    void TearDown() override { kit::test::drainEvents(); }

    static kit::test::SandboxProcess &sandbox() { return *sandbox_; }

    // Signs `userId` in with a live session on the sandbox.
    void signInLive(const QString &userId)
    {
        const QJsonObject session = sandbox_->openSession(userId);
        signIn(userId);
        manager->userHistory()->updateUserInfo(session.value("ppu").toString(), QStringLiteral("ppu"));
        manager->userHistory()->updateUserInfo(session.value("token").toString(), QStringLiteral("userAccess_token"));
    }
    void signInDemo() { signInLive(kit::test::SandboxProcess::demoUserId()); }

    // A new merchant with orders of the given states (kinds 1 to 7 in turn), signed in; their
    // ids, in the order made.
    QStringList merchantWithOrders(const QList<int> &states)
    {
        static int merchants = 0;
        const QJsonObject m = sandbox_->addMerchant({{"userName", QStringLiteral("orders%1").arg(++merchants)},
                                                     {"password", "pw-orders"},
                                                     {"balanceCents", 0}});
        const QString userId = m.value("userId").toString();
        QStringList ids;
        for (int i = 0; i < states.size(); ++i) {
            const QString bidId =
                sandbox_->controlPost("/bids", {{"displayType", 1 + i % 7}}).body.value("bidId").toString();
            const QString orderId = sandbox_->controlPost("/bids/take", {{"bidId", bidId}, {"userId", userId}})
                                        .body.value("orderId")
                                        .toString();
            if (states.at(i) != 1) moveOrder(orderId, states.at(i));
            ids << orderId;
        }
        signInLive(userId);
        return ids;
    }
    static void moveOrder(const QString &orderId, int state)
    {
        EXPECT_TRUE(sandbox_->controlPost("/orders/move", {{"orderId", orderId}, {"orderState", state}}).ok());
    }
    // The order-list requests the api server got since the test started: "path?query".
    static QStringList orderListRequests()
    {
        QStringList out;
        for (const QJsonValue &v : sandbox_->requests()) {
            const QJsonObject r = v.toObject();
            const QString path = r.value("path").toString();
            if (!path.startsWith(QLatin1String("/app/order/orderl")) &&
                !path.startsWith(QLatin1String("/app/order/orderL")))
                continue;
            QStringList query;
            const QJsonObject q = r.value("query").toObject();
            for (auto it = q.begin(); it != q.end(); ++it) query << it.key() + "=" + it.value().toString();
            out << path + "?" + query.join(u'&');
        }
        return out;
    }

    kit::test::ScopedService<kit::HttpTransport> scopedTransport{std::make_shared<kit::HttpTransport>()};
    std::optional<kit::test::ScopedService<ServerSettings>> scopedServers;

private:
    static inline kit::test::SandboxProcess *sandbox_ = nullptr;
};

} // namespace orderstest
