#include "foundation/account/DataFilesCheck.h"

#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "kit/core/UnreadableFiles.h"
#include "kit/security/Keychain.h"

#include <QFileInfo>

QStringList DataFilesCheck::paths()
{
    const QString history = ZQBiddingUserHistory::userHistoryPath();
    QStringList files{ZQBiddingGlobalSetting::settingFilePath(), history};
    // The keychain is read for the users the history lists; without a history, a start reads
    // none (and the keychain need not be looked for: with a secret service that asks the bus).
    if (!QFileInfo::exists(history)) return files;
    if (const auto keychain = std::dynamic_pointer_cast<kit::FileKeychain>(kit::Keychain::shared()))
        files << keychain->path();
    const QString userId = ZQBiddingUserHistory::storedCurrentUserId();
    const QString settings = ZQBiddingUserSetting::settingFilePath(userId);
    if (settings.isNull()) return files;
    const QString messages = ZQBiddingMessageHistory::messageHistoryPath(userId);
    const QString database = ZQBidDBManager::databasePathForUser(userId);
    files << settings << messages << messages + QStringLiteral(".journal") << database
          << database + QStringLiteral("-wal") << database + QStringLiteral("-shm");
    return files;
}

void DataFilesCheck::run()
{
    for (const QString &path : paths()) kit::UnreadableFiles::checkReadable(path);
}
