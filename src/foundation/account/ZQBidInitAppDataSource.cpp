/*
 * Fetches the initial configuration as its own delegate. On success, the answer's "data" object
 * goes to applyConfig, which writes the last init time, the membership expiry and the bound phone
 * into the signed-in user's record, and the incremental-pull switch into the global settings.
 * Failures go to the standard reaction's alert variant. applyConfig is static and reaches
 * everything through the shared setting manager, so it can also apply a configuration obtained
 * elsewhere.
 */
#include "foundation/account/ZQBidInitAppDataSource.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/account/StandardErrorReaction.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Clock.h"
#include "kit/core/Values.h"

void ZQBidInitAppDataSource::initAppConfig()
{
    setDelegate(std::dynamic_pointer_cast<OVDataSourceDelegate>(shared_from_this()));
    setNetworkTag(EZQNetworkInitAppTag);
    request()->setRequestMethod(1);
    request()->setRequestURL(ZQBiddingURLProxy::initAppConfig());
    start();
}

void ZQBidInitAppDataSource::dataSourceDidFinish(OVDataSource *dataSource)
{
    // A body that is not a dictionary is ignored; applyConfig itself skips a "data" value that is
    // not a dictionary.
    if (!kit::isDictionary(dataSource->data())) return;
    applyConfig(kit::lookup(dataSource->data(), QStringLiteral("data")));
}

void ZQBidInitAppDataSource::applyConfig(const QVariant &config)
{
    const auto manager = ZQBiddingSettingManager::sharedManager();
    // Nothing at all is applied while signed out, not even the last init time.
    if (!manager->isLogin() || !kit::isDictionary(config)) return;
    const auto history = manager->userHistory();
    const auto user = history->currentUser();

    // The time is stamped before any part is examined, so every well-formed answer records it even
    // when none of its parts apply.
    history->updateUserInfo(kit::Clock::shared()->now(), QStringLiteral("appInitLastTime"));

    const QVariant kst = kit::lookup(config, QStringLiteral("kstAlertResult"));
    if (kit::isDictionary(kst)) {
        const qint64 expireState = kit::integerValue(kit::lookup(kst, QStringLiteral("expireState")));
        // Only transitions are written. State 1 marks the record expired when it is not yet; state
        // 0 clears the mark when it is set. For example, state 1 with kstExpired already true
        // changes nothing, and any other state value leaves the flag as it is.
        if (expireState == 1 && !user->kstExpired()) {
            const QVariant msg = kit::lookup(kst, QStringLiteral("msg"));
            // The message is stored only when it is present and its text is not empty; otherwise
            // the record keeps the message it had.
            if (!OVCommonTools::isEmptyString(kit::describe(msg)) && !kit::isAbsent(msg))
                history->updateUserInfo(msg, QStringLiteral("kstExpiredMsg"));
            history->updateUserInfo(true, QStringLiteral("kstExpired"));
        } else if (expireState == 0 && user->kstExpired()) {
            history->updateUserInfo(false, QStringLiteral("kstExpired"));
        }
    }

    // A phone result without "status" counts as status 0.
    const QVariant phone = kit::lookup(config, QStringLiteral("userPhoneResult"));
    if (kit::isDictionary(phone) && kit::integerValue(kit::lookup(phone, QStringLiteral("status"))) == 0)
        history->updateUserInfo(kit::lookup(phone, QStringLiteral("userPhone")), QStringLiteral("userPhoneNumber"));

    // Without global settings the switch is skipped. Only an "isIncrementalPull" of exactly 1
    // turns it on; any other value, or a missing one, turns it off. The change is saved at once.
    if (const auto global = manager->globalSetting()) {
        global->setSupportAutoIncr(kit::integerValue(kit::lookup(config, QStringLiteral("isIncrementalPull"))) == 1);
        global->saveSetting();
    }
}

void ZQBidInitAppDataSource::dataSourceFailed(OVDataSource *dataSource, const kit::Error &error)
{
    Q_UNUSED(dataSource);
    StandardErrorReaction::reactWithAlert(error);
}
