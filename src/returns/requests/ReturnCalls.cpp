/*
 * Helpers shared by the return calls: reading the current access token, turning evidence items
 * into multipart file parts, and reading answers. An answer is read from the result to its "data"
 * dictionary and then to single fields; each step gives an empty value when a link is missing.
 */
#include "returns/requests/ReturnCalls.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Values.h"

QString ReturnCalls::accessToken()
{
    // Manager, history and user may each be absent; any missing link gives an empty token, which
    // the callers refuse.
    const auto manager = ZQBiddingSettingManager::sharedManager();
    const auto history = manager ? manager->userHistory() : nullptr;
    const auto user = history ? history->currentUser() : nullptr;
    return user ? user->userAccesstoken() : QString();
}

void ReturnCalls::attachEvidence(OVBaseRequest &request, const QList<std::shared_ptr<ZQBidMediaModelItem>> &items)
{
    // An empty list clears the body block, so the request stays a plain form.
    if (items.isEmpty()) {
        request.setConstructingBodyBlock({});
        return;
    }
    // The lambda holds its own copy of the list, so the items live as long as the request keeps
    // the block.
    request.setConstructingBodyBlock([items](kit::MultipartBody &formData) {
        for (qsizetype i = 0; i < items.size(); ++i) {
            const auto &item = items.at(i);
            const QString path = item ? item->fileURL() : QString();
            if (OVCommonTools::isEmptyString(path)) continue;
            // A file deleted since it was picked adds no part; the others still go.
            formData.appendFile(QStringLiteral("image%1").arg(i + 1), path);
        }
    });
}

QString ReturnCalls::text(const QVariant &value) { return kit::isEmptyValue(value) ? QString() : kit::describe(value); }

QVariant ReturnCalls::resultData(const QVariant &result)
{
    const QVariant data = kit::lookup(result, QStringLiteral("data"));
    // A "data" that is not a dictionary reads as absent.
    return kit::isDictionary(data) ? data : QVariant();
}

std::optional<qint64> ReturnCalls::verdict(const QVariant &result)
{
    const QVariant data = resultData(result);
    if (!data.isValid()) return std::nullopt;
    return kit::integerValue(kit::lookup(data, QStringLiteral("status")));
}
