/*
 * Lists the data files to check and reads each one through: archives are loaded and other files
 * are read to their end. The helpers note problems rather than stopping the loop. The per-user
 * files are added only when a settings path exists for the user the stored history names.
 */
#include "foundation/account/DataFilesCheck.h"

#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "kit/core/Archive.h"
#include "kit/core/Paths.h"
#include "kit/security/Keychain.h"

QList<DataFilesCheck::File> DataFilesCheck::files()
{
    QList<File> files{{ZQBiddingGlobalSetting::settingFilePath(), true}, {ZQBiddingUserHistory::userHistoryPath(), true}};
    // The keychain file is checked only when the keychain is file-backed; any other keychain adds
    // nothing to the list.
    if (const auto keychain = std::dynamic_pointer_cast<kit::FileKeychain>(kit::Keychain::shared()))
        files.append({keychain->path(), true});
    // A history that does not decode names nobody: the start goes on signed out.
    const QString userId = ZQBiddingUserHistory::storedCurrentUserId();
    const QString settings = ZQBiddingUserSetting::settingFilePath(userId);
    // A null settings path returns only the shared files: two of them, or three with a file
    // keychain.
    if (settings.isNull()) return files;
    const QString messages = ZQBiddingMessageHistory::messageHistoryPath(userId);
    const QString database = ZQBidDBManager::databasePathForUser(userId);
    // Only the settings and the message history are archives; the journal, the database and its
    // -wal and -shm files are read as plain bytes.
    files << File{settings, true} << File{messages, true} << File{messages + QStringLiteral(".journal")} << File{database}
          << File{database + QStringLiteral("-wal")} << File{database + QStringLiteral("-shm")};
    return files;
}

void DataFilesCheck::run()
{
    for (const File &file : files()) {
        if (file.archive) kit::Archive::checkLoadable(file.path);
        else kit::Paths::checkReadsWhole(file.path);
    }
}
