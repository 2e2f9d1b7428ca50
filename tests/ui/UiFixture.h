#pragma once

#include "foundation/account/AppShell.h"
#include "foundation/account/ApplicationHooks.h"
#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/log/ZQLogKey.h"
#include "foundation/log/ZQLogPool.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/network/OVRequestCache.h"
#include "foundation/session/SessionBoard.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "foundation/QuietHooks.h"
#include "kit/core/NotificationCenter.h"
#include "kit/core/Registry.h"
#include "kit/ui/windows/Window.h"
#include "support/ManualTime.h"
#include "support/MemoryKeychain.h"
#include "support/RecordingDialogPresenter.h"
#include "support/RecordingReporters.h"
#include "support/ScopedService.h"
#include "support/TempRoot.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace uitest {

using QuietHooks = testhooks::QuietHooks;

// A private library root, a prepared setting manager with nobody signed in, the manual clock
// and scheduler, recording reporters and dialogs, and an empty event-log pool.
class UiTest : public ::testing::Test {
protected:
    UiTest()
    {
        kit::Keychain::replace(keychain);
        ZQBidDBManager::replace(nullptr);
        manager = std::make_shared<ZQBiddingSettingManager>();
        ZQBiddingSettingManager::replace(manager);
        manager->prepareApplication();
        ZQLogPool::sharedInstance().clear();
    }
    ~UiTest() override
    {
        ZQLogPool::sharedInstance().clear();
        manager.reset();
        ZQBiddingSettingManager::replace(nullptr);
        ZQBidDBManager::replace(nullptr);
        // The temporary root goes, and with it the services the writer reaches (the unreadable
        // files): nothing of this test's may still be written meanwhile.
        OVRequestCache::sharedCache()->waitForPendingWrites();
        OVRequestCache::sharedCache()->setStoragePath(QString());
        kit::Keychain::replace(nullptr);
    }

    void signIn(const QString &userId)
    {
        auto user = kit::make<ZQBiddingUser>();
        user->updateUserInfo(userId, QStringLiteral("userId"));
        manager->userHistory()->changeLoginWithUser(user);
    }
    void setServiceType(ZQUserServiceType type) { manager->userSetting()->setUserServiceType(type); }

    // The usage-event records queued since the last call, oldest first.
    static QList<QVariantMap> takeEvents()
    {
        QList<QVariantMap> records;
        while (auto next = ZQLogPool::sharedInstance().deQueue())
            if (*next) records.append((*next)->logDic());
        return records;
    }

    // The same, each as its code and the event type it was queued with: "310/14".
    static QStringList takeEventCodesWithTypes()
    {
        QStringList out;
        while (auto next = ZQLogPool::sharedInstance().deQueue()) {
            if (!*next) continue;
            out << (*next)->logDic().value(ZQLogKey::co).toString() + u'/' + QString::number((*next)->eventType());
        }
        return out;
    }

    // What a merchant does before he clicks on what just came on screen: he looks at it (a page
    // that replaced the one under the pointer takes no press until it has stood a moment).
    void look() { time.advance(kLookSeconds); }
    static constexpr double kLookSeconds = 1.0;

    static std::shared_ptr<ZQMessageBarModel> banner(qint64 pushType, const QString &text)
    {
        auto model = kit::make<ZQMessageBarModel>();
        model->setPushType(pushType);
        model->setContent(text);
        return model;
    }
    static void post(const QString &name, const std::shared_ptr<ZQMessageBarModel> &model)
    {
        kit::NotificationCenter::defaultCenter().post(name, model);
    }

    kit::test::TempRoot root;
    kit::test::ManualTime time;
    kit::test::RecordingReporters reporters;
    kit::test::RecordingDialogs dialogs;
    std::shared_ptr<kit::test::MemoryKeychain> keychain = std::make_shared<kit::test::MemoryKeychain>();
    std::shared_ptr<QuietHooks> hooks = std::make_shared<QuietHooks>();
    kit::test::ScopedService<ApplicationHooks> scopedHooks{hooks};
    kit::test::ScopedService<AppShell> scopedShell{hooks};
    kit::test::ScopedService<SessionBoard> scopedSession{std::make_shared<SessionBoard>()};
    kit::test::ScopedService<ZQBiddingSettingManager> scopedManager{nullptr};
    std::shared_ptr<ZQBiddingSettingManager> manager;
};

} // namespace uitest
