/*
 * Sends the server sign-out of the current session, with a URL built from the current user
 * record's access token.
 */
#include "foundation/account/ZQLogoutDataSource.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/network/ZQBiddingURLProxy.h"

bool ZQLogoutDataSource::startLogout()
{
    // The user id only decides whether anything is sent; with no history or no current user, the
    // URL gets an empty token.
    if (userId_.isNull()) return false;
    const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
    const auto user = history ? history->currentUser() : nullptr;
    setNetworkTag(EZQNetworkLogoutTag);
    request()->setRequestMethod(0);
    request()->setChangesServerState(true);
    request()->setRequestURL(ZQBiddingURLProxy::logoutUrlWithLoginToken(user ? user->userAccesstoken() : QString()));
    start();
    return true;
}
