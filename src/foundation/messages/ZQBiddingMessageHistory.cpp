#include "foundation/messages/ZQBiddingMessageHistory.h"

#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/session/SessionBoard.h"
#include "foundation/storage/ZQBiddingPathManager.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Archive.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"

#include <QDir>

#include <utility>

namespace {
const QString kHistoryDetainKey = QStringLiteral("ZQMessageHistoryDetainKey");
const QString kHistoryCountDownKey = QStringLiteral("ZQMessageHistoryCountDownKey");
const QString kHistorySystemKey = QStringLiteral("ZQMessageHistorySystemKey");
const QString kHistoryDictionaryKey = QStringLiteral("ZQMessageHistoryDictionaryKey");
// Beside the lists at the archive's root: the id of the journal the lists took in.
const QString kTakenJournalKey = QStringLiteral("ZQMessageHistoryJournalKey");
} // namespace

std::shared_ptr<ZQBiddingMessageHistory> ZQBiddingMessageHistory::resumeMessageHistory(std::shared_ptr<ZQBiddingUserSetting> counters)
{
    auto history = kit::make<ZQBiddingMessageHistory>();
    history->counters_ = std::move(counters);
    return history;
}

QString ZQBiddingMessageHistory::messageHistoryPath() { return messageHistoryPath(SessionBoard::current().userId); }

QString ZQBiddingMessageHistory::messageHistoryPath(const QString &userId)
{
    // The file sits beside the folder of the same name, its name written twice.
    const QString folder = ZQBiddingPathManager::sharedManager().pathForUserMessageHistory(userId);
    return folder.isNull() ? QString() : folder + QStringLiteral("ZQUserMessageHistroy");
}

void ZQBiddingMessageHistory::initSubObjects()
{
    ZQBaseModel::initSubObjects();
    const QString path = messageHistoryPath();
    archive_ = ArchivedDictionary(path, kHistoryDictionaryKey);
    journal_ = MessageJournal(path.isNull() ? QString() : path + QStringLiteral(".journal"));
    const QVariantMap stored = archive_.values();
    if (!stored.isEmpty()) {
        detainArray_ = kit::toList(stored.value(kHistoryDetainKey));
        countDownArray_ = kit::toList(stored.value(kHistoryCountDownKey));
        systemArray_ = kit::toList(stored.value(kHistorySystemKey));
    }
    takeInJournal(archive_.storage()->dic());
}

void ZQBiddingMessageHistory::takeInJournal(const QVariantMap &root)
{
    const MessageJournal::Contents journal = journal_.read();
    if (journal.unreadable) {
        // Left exactly as it is: what it holds is unknown.
        journalOpen_ = false;
        return;
    }
    if (journal.id.isEmpty() && !journal.damaged) return;
    if (!journal.id.isEmpty() && root.value(kTakenJournalKey).toByteArray() == journal.id) {
        // Written whole already; the run ended before the file went.
        journal_.remove();
        return;
    }
    for (const MessageJournal::Record &record : journal.records) {
        if (QVariantList *list = listOfType(record.type)) list->prepend(record.content);
    }
    encodedArchive_.clear();
    // A damaged journal stays where it is until the archive holds its messages; nothing may
    // follow its damage meanwhile.
    journalDamaged_ = journal.damaged;
    if (archive_.storage()->isUnreadable()) {
        journalOpen_ = false;
        return;
    }
    saveMessageHistory();
}

QVariantList *ZQBiddingMessageHistory::listOfType(qint64 type)
{
    switch (type) {
    case ZQPushTypeDetain: return &detainArray_;
    case ZQPushTypeCountDown: return &countDownArray_;
    case ZQPushTypeSystem: return &systemArray_;
    default: return nullptr;
    }
}

void ZQBiddingMessageHistory::addNewMessageWithModel(const std::shared_ptr<ZQMessageModel> &model)
{
    if (!model) return;
    QVariantList *list = listOfType(model->messageType());
    if (!list) return;
    list->prepend(model->contentDic());
    encodedArchive_.clear();
    // Owed until a file holds it, behind any message owed before.
    owed_.append({model->messageType(), model->contentDic()});
    // Where it would go into the archive whole, whose last try failed less than a retry time
    // ago, it waits for the retry: on a nearly full disk each try writes until the disk is full.
    if (writesArchiveWhole() && !owedSave_.mayTryNow()) tellOwed(owedSave_.failure());
    else writeOwedMessages();

    const auto &settings = counters_;
    const char *countChanged = nullptr;
    const char *received = nullptr;
    switch (model->messageType()) {
    case ZQPushTypeDetain:
        if (settings) settings->setUserNewMessageDetainCount(settings->userNewMessageDetainCount() + 1);
        countChanged = "userNewDetainMessageCountChanged";
        received = "userReceiveNewDetainMessage";
        break;
    case ZQPushTypeCountDown:
        if (settings) settings->setUserNewMessageCountDownCount(settings->userNewMessageCountDownCount() + 1);
        countChanged = "userNewCountDownMessageCountChanged";
        received = "userReceiveNewCountDownMessage";
        break;
    default:
        if (settings) settings->setUserNewMessageSystemCount(settings->userNewMessageSystemCount() + 1);
        countChanged = "userNewSystemMessageCountChanged";
        received = "userReceiveNewSystemMessage";
        break;
    }
    OVCommonTools::postNotificationName(QString::fromLatin1(countChanged));
    OVCommonTools::postNotificationName(QString::fromLatin1(received));
}

std::optional<QVariantList> ZQBiddingMessageHistory::getMessageHistory(qint64 type) const
{
    const QVariantList *list = const_cast<ZQBiddingMessageHistory *>(this)->listOfType(type);
    if (!list) return std::nullopt;
    return *list;
}

void ZQBiddingMessageHistory::removeMessageHistory(qint64 type)
{
    if (QVariantList *list = listOfType(type)) list->clear();
    saveRemoval();
}

void ZQBiddingMessageHistory::removeMessagesWithoutLatestOne(qint64 type)
{
    if (QVariantList *list = listOfType(type); list && list->size() > 1) *list = list->mid(0, 1);
    saveRemoval();
}

void ZQBiddingMessageHistory::saveRemoval()
{
    encodedArchive_.clear();
    // Until the archive holds the lists as they are now, the journal may take nothing: the
    // archive before the removal and the journal after it would bring the removed messages back.
    removalOwed_ = true;
    writeOwedMessages();
}

bool ZQBiddingMessageHistory::saveMessageHistory()
{
    kit::Paths::WriteFailure failure;
    return saveMessageHistory(failure);
}

bool ZQBiddingMessageHistory::saveMessageHistory(kit::Paths::WriteFailure &failure)
{
    const std::shared_ptr<ZQArchiverStorage> &storage = archive_.storage();
    QVariantMap root = storage->dic();
    root.insert(kHistoryDictionaryKey, QVariantMap{{kHistoryDetainKey, detainArray_},
                                                   {kHistoryCountDownKey, countDownArray_},
                                                   {kHistorySystemKey, systemArray_}});
    // The lists hold the journal's records now: named, so that its file, should it outlive
    // this write, is never read into them again. A journal that could not be read keeps the
    // name the archive had.
    if (journalOpen_ || journalDamaged_) {
        if (journal_.id().isEmpty()) root.remove(kTakenJournalKey);
        else root.insert(kTakenJournalKey, journal_.id());
    }
    storage->setDic(root);
    if (storage->path().isEmpty()) {
        // Kept in memory only, as everything is while signed out.
        owed_.clear();
        removalOwed_ = false;
        return true;
    }
    if (storage->isUnreadable()) {
        failure = {kit::Paths::WriteFailure::Cause::Other, storage->path(), QStringLiteral("it cannot be read")};
        return false;
    }
    // The bytes of lists that did not change since the last try are those it made (a retry of a
    // large history costs a write, not its encoding again).
    const QVariant takenJournal = root.value(kTakenJournalKey);
    if (encodedArchive_.isEmpty() || encodedJournal_ != takenJournal) {
        encodedArchive_ = kit::Archive::encode(root);
        encodedJournal_ = takenJournal;
    }
    if (encodedArchive_.isEmpty()) {
        failure = {kit::Paths::WriteFailure::Cause::Other, storage->path(),
                   QStringLiteral("nested too deeply to be kept")};
        return false;
    }
    if (!kit::Paths::writePrivateFile(storage->path(), encodedArchive_)) {
        failure = kit::Paths::lastWriteFailure();
        return false;
    }
    encodedArchive_.clear();
    // Every message is on the disk now, and every removal.
    owed_.clear();
    removalOwed_ = false;
    if (journalDamaged_) {
        // For whoever looks into it; should that fail, the archive names it as taken in.
        if (journal_.keepAside()) {
            journalDamaged_ = false;
            journalOpen_ = true;
        }
    } else if (journalOpen_) {
        journal_.remove();
    }
    owedSave_.paid();
    return true;
}

bool ZQBiddingMessageHistory::writeOwedMessages()
{
    if (owed_.isEmpty() && !removalOwed_) return true;
    const std::shared_ptr<ZQArchiverStorage> &storage = archive_.storage();
    if (storage->path().isEmpty()) {
        owed_.clear();
        removalOwed_ = false;
        return true;
    }
    // Nothing of a history whose archive could not be read is written this run: it stays in
    // memory (the app has told of the file).
    if (storage->isUnreadable()) return false;
    if (!writesArchiveWhole()) {
        while (!owed_.isEmpty() && journal_.append(owed_.first().type, owed_.first().content)) owed_.removeFirst();
        if (owed_.isEmpty()) {
            owedSave_.paid();
            return true;
        }
        // Should the journal's file refuse them, the archive takes everything whole. Where the
        // disk had no room for a record, or the folder refused it, the whole archive would fare
        // no better, and is not made for nothing.
        const kit::Paths::WriteFailure &refused = journal_.appendFailure();
        const QString folder = refused.path + u'/';
        if (refused.cause == kit::Paths::WriteFailure::Cause::NoRoom ||
            (refused.isRefusedByPlace() && QDir::cleanPath(storage->path()).startsWith(folder)))
            return owe(refused);
    }
    kit::Paths::WriteFailure failure;
    if (saveMessageHistory(failure)) return true;
    return owe(failure);
}

bool ZQBiddingMessageHistory::owe(const kit::Paths::WriteFailure &failure)
{
    owedSave_.owe(failure);
    tellOwed(failure);
    return false;
}

void ZQBiddingMessageHistory::tellOwed(const kit::Paths::WriteFailure &failure)
{
    // Told once per kind of debt, whichever came first: each costs the merchant something else
    // (new messages lost, deleted ones back).
    if (removalOwed_ && !std::exchange(toldRemovalNotSaved_, true))
        OVCommonTools::postNotificationName(QStringLiteral("messageRemovalNotSaved"), this, failure);
    if (!owed_.isEmpty() && !std::exchange(toldNotSaved_, true))
        OVCommonTools::postNotificationName(QStringLiteral("messageHistoryNotSaved"), this, failure);
}
