#include "foundation/messages/ZQBiddingMessageHistory.h"

#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/storage/ZQBiddingPathManager.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"

namespace {
const QString kHistoryDetainKey = QStringLiteral("ZQMessageHistoryDetainKey");
const QString kHistoryCountDownKey = QStringLiteral("ZQMessageHistoryCountDownKey");
const QString kHistorySystemKey = QStringLiteral("ZQMessageHistorySystemKey");
} // namespace

std::shared_ptr<ZQBiddingMessageHistory> ZQBiddingMessageHistory::resumeMessageHistory(std::shared_ptr<ZQBiddingUserSetting> counters)
{
    auto history = kit::make<ZQBiddingMessageHistory>();
    history->counters_ = std::move(counters);
    return history;
}

QString ZQBiddingMessageHistory::messageHistoryPath()
{
    // The file sits beside the folder of the same name, its name written twice.
    const QString folder = ZQBiddingPathManager::sharedManager().pathForUserMessageHistory();
    return folder.isNull() ? QString() : folder + QStringLiteral("ZQUserMessageHistroy");
}

void ZQBiddingMessageHistory::initSubObjects()
{
    ZQBaseModel::initSubObjects();
    archive_ = ArchivedDictionary(messageHistoryPath(), QStringLiteral("ZQMessageHistoryDictionaryKey"));
    const QVariantMap stored = archive_.values();
    if (stored.isEmpty()) return;
    detainArray_ = kit::toList(stored.value(kHistoryDetainKey));
    countDownArray_ = kit::toList(stored.value(kHistoryCountDownKey));
    systemArray_ = kit::toList(stored.value(kHistorySystemKey));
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
    saveMessageHistory();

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
    saveMessageHistory();
}

void ZQBiddingMessageHistory::removeMessagesWithoutLatestOne(qint64 type)
{
    if (QVariantList *list = listOfType(type); list && list->size() > 1) *list = list->mid(0, 1);
    saveMessageHistory();
}

bool ZQBiddingMessageHistory::saveMessageHistory()
{
    archive_.save({{kHistoryDetainKey, detainArray_},
                   {kHistoryCountDownKey, countDownArray_},
                   {kHistorySystemKey, systemArray_}});
    return true;
}
