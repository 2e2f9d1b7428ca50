#pragma once

#include "foundation/messages/MessageJournal.h"
#include "foundation/messages/ZQMessageModel.h"
#include "foundation/storage/ArchivedDictionary.h"
#include "foundation/storage/OwedSave.h"
#include "foundation/tools/ZQBaseModel.h"
#include "kit/core/Paths.h"

#include <QVariantList>

#include <memory>
#include <optional>

class ZQBiddingUserSetting;

// The signed-in merchant's stored messages in three lists, newest first: grab results (101),
// contact reminders (102) and system notices (103). Kept in the user's folder; while nobody
// is signed in the lists live in memory only.
//
//   auto history = ZQBiddingSettingManager::sharedManager()->messageHistory();
//   history->addNewMessageWithModel(message); // saves, raises the unread counter, notifies
//
// The unread counters it raises are those of the per-user settings it is given (the setting
// manager gives its own, loaded for the same user).
//
// Storage: the archive at messageHistoryPath() holds the lists as they were when it was last
// written whole; every message filed since is one record appended to the journal beside it
// (MessageJournal, messageHistoryPath() + ".journal"), so filing costs the same whatever the
// history holds. Loading reads both, and writes the archive whole once the journal had any
// record; so do clearing and thinning. The archive names the journal it took in, so a journal
// left behind by a run that ended between the two steps is never read twice; a damaged one
// counts up to its damage and is kept aside (".journal.corrupt", numbered beside earlier
// copies) once the archive holds its messages, never before.
//
// A message that cannot be written (a full disk) is shown all the same and stays owed (OwedSave):
// the history writes everything it owes as soon as a write succeeds again, with the next message,
// on a retry kRetrySeconds after the last try, or, on a full disk, when another save succeeds that
// long after it (the history of a merchant who is no longer signed in keeps owing to his own
// folder), and posts "messageHistoryNotSaved" the first time it owes messages, with the
// kit::Paths::WriteFailure as object, for the app to tell the merchant why. A list cleared or
// thinned that cannot be written is owed the same way and told the first time it is owed,
// whatever was owed before ("messageRemovalNotSaved"): until the archive holds it, messages go
// into the archive whole, never the journal, so that the removed ones never come back; a new
// message tries that whole write only once kRetrySeconds have passed since the last try, else it
// waits for the retry (on a nearly full disk each try fills the disk). The unread counters
// it raises are owed the same way, by their settings. An archive that exists but cannot be read
// (kit::UnreadableFiles) is never written, and neither is its journal: the history then lives in
// memory. Main thread only.
class ZQBiddingMessageHistory : public ZQBaseModel {
public:
    // The current user's history (nobody's while signed out), raising the counters of `counters`
    // (none: nothing is counted).
    static std::shared_ptr<ZQBiddingMessageHistory> resumeMessageHistory(std::shared_ptr<ZQBiddingUserSetting> counters = {});
    // Null while nobody is signed in.
    static QString messageHistoryPath();
    // The file of the user `userId` (null for an id that cannot name a folder).
    static QString messageHistoryPath(const QString &userId);

    void initSubObjects() override;

    // Files the model's content dictionary at the head of its kind's list, saves it (appended to
    // the journal), raises the kind's unread counter in the user settings and posts the count
    // notification, then the receive notification. Other kinds are dropped.
    void addNewMessageWithModel(const std::shared_ptr<ZQMessageModel> &model);
    // The list of kind 101, 102 or 103; nullopt for any other kind.
    std::optional<QVariantList> getMessageHistory(qint64 type) const;
    // Empties the kind's list, then saves (owed when it cannot).
    void removeMessageHistory(qint64 type);
    // Keeps only the newest entry of the kind's list, then saves (owed when it cannot).
    void removeMessagesWithoutLatestOne(qint64 type);
    // Writes the archive whole (taking in the journal); false when it could not be written.
    bool saveMessageHistory();
    // Writes what it owes: the messages to the journal, else (and after a removal) the archive
    // whole. True when it owes nothing afterwards.
    bool writeOwedMessages();
    // How many messages it holds that are on no disk yet.
    qsizetype owedMessageCount() const { return owed_.size(); }
    // Whether a list was cleared or thinned that the disk does not show so yet.
    bool owesRemoval() const { return removalOwed_; }
    // Why the last write that left something owed failed.
    const kit::Paths::WriteFailure &writeFailure() const { return owedSave_.failure(); }

    // The settings whose unread counters it raises.
    const std::shared_ptr<ZQBiddingUserSetting> &counters() const { return counters_; }
    void setCounters(std::shared_ptr<ZQBiddingUserSetting> counters) { counters_ = std::move(counters); }

    static constexpr double kRetrySeconds = OwedSave::kRetrySeconds;

    const std::shared_ptr<ZQArchiverStorage> &storage() const { return archive_.storage(); }

private:
    QVariantList *listOfType(qint64 type);
    // Reads the journal after the archive: its records join the lists unless the archive
    // took that journal in already; then the archive is written whole.
    void takeInJournal(const QVariantMap &root);
    // Writes the lists after a removal, or owes them.
    void saveRemoval();
    // saveMessageHistory(), telling why it failed.
    bool saveMessageHistory(kit::Paths::WriteFailure &failure);
    // The write failed for `failure`: owed from now on, told once. Always false.
    bool owe(const kit::Paths::WriteFailure &failure);
    // Posts, once each, that new messages or a removal cannot be written yet, for `failure`.
    void tellOwed(const kit::Paths::WriteFailure &failure);
    // Whether what is owed goes into the archive whole: after a removal, or while the journal
    // cannot take it.
    bool writesArchiveWhole() const { return removalOwed_ || !journalOpen_ || journalDamaged_; }

    QVariantList detainArray_;
    QVariantList countDownArray_;
    QVariantList systemArray_;
    ArchivedDictionary archive_;
    MessageJournal journal_;
    // The journal may take records: false while it cannot be read, or holds damage that waits
    // for the archive to take in what comes before it.
    bool journalOpen_ = true;
    bool journalDamaged_ = false;
    // Filed, but on no disk yet; oldest first.
    QList<MessageJournal::Record> owed_;
    // A list was cleared or thinned since the archive was last written whole.
    bool removalOwed_ = false;
    // The archive as last encoded for a write that failed, kept while the lists stay as they are
    // (empty when it has to be made again), and the journal it named.
    QByteArray encodedArchive_;
    QVariant encodedJournal_;
    OwedSave owedSave_{[this] { writeOwedMessages(); }};
    bool toldNotSaved_ = false;
    bool toldRemovalNotSaved_ = false;
    std::shared_ptr<ZQBiddingUserSetting> counters_;
};
