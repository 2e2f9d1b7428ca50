#pragma once

#include "../network/NetworkFixture.h"
#include "foundation/account/ZQLoginManager.h"
#include "foundation/account/ZQLoginManagerDelegate.h"
#include "foundation/account/ZQPassportValidCodeDelegate.h"
#include "foundation/log/ZQLogPool.h"

#include <QList>

// One call's outcome as a login manager callback hands it over.
struct LoginOutcome {
    QVariant data;
    kit::Error error;
};

// Records the manager's delegate messages.
struct LoginListener : ZQLoginManagerDelegate, ZQPassportValidCodeDelegate {
    void startLogin() override { ++starts; }
    void startGetValidCodeImage() override {}
    void didGetValidCodeImageData(const QByteArray &data) override { images << data; }
    void failedGetValidCodeImageData(const kit::Error &error) override { imageErrors << error; }

    int starts = 0;
    QList<QByteArray> images;
    QList<kit::Error> imageErrors;
};

// A login manager with a listener, and callbacks that collect their outcomes.
class LoginTest : public NetworkTest {
protected:
    LoginTest()
    {
        ZQLogPool::sharedInstance().clear();
        login->setLoginDelegate(listener);
        login->setPassportValidCodeDelegate(listener);
    }
    ~LoginTest() override { ZQLogPool::sharedInstance().clear(); }

    ZQLoginManager::Handle collect(QList<LoginOutcome> &into)
    {
        return [&into](const QVariant &data, const kit::Error &error) { into.append({data, error}); };
    }
    // Signs in at the account server and waits for an outcome or a captcha answer.
    void passport(const QString &name, const QString &password, const QString &captcha = {})
    {
        const qsizetype before = passports.size() + listener->images.size() + listener->imageErrors.size();
        login->ZQLoginPassportWithUserName(name, password, captcha, collect(passports));
        ASSERT_TRUE(kit::test::waitFor(
            [&] { return passports.size() + listener->images.size() + listener->imageErrors.size() > before; }));
        kit::test::drainEvents();
    }
    void business()
    {
        const qsizetype before = businesses.size();
        login->ZQLoginWithHandle(collect(businesses));
        ASSERT_TRUE(kit::test::waitFor([&] { return businesses.size() > before; }));
        kit::test::drainEvents();
    }
    // The usage records queued so far.
    static QList<QVariantMap> loggedEvents()
    {
        QList<QVariantMap> events;
        while (auto model = ZQLogPool::sharedInstance().deQueue()) events << (*model)->logDic();
        return events;
    }

    std::shared_ptr<ZQLoginManager> login = std::make_shared<ZQLoginManager>();
    std::shared_ptr<LoginListener> listener = std::make_shared<LoginListener>();
    QList<LoginOutcome> passports, businesses, logouts;
};
