#include "messages/center/ZQBiddingMessageTableViewSource.h"

#include "messages/MessageCounters.h"
#include "messages/center/ZQBiddingMessageModel.h"
#include "messages/time/ZQFormateDateTools.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/tools/OVCommonTools.h"

namespace {
namespace messagecenter {
const QString component = QStringLiteral("messageCenter");
const QString stem = QStringLiteral("ZQBiddingMessage");
const QString noMessage = QStringLiteral("暂无消息");
const QString openNotices = QStringLiteral("点击查看");

struct Kind {
    qint64 kind;
    const char *icon;
    QString name;
};
const Kind kinds[] = {
    {ZQPushTypeDetain, "message_detain_icon", QStringLiteral("抢单结果提醒")},
    {ZQPushTypeCountDown, "message_countDown_icon", QStringLiteral("倒计时提醒")},
    {ZQPushTypeSystem, "message_system_icon", QStringLiteral("通知资讯")},
};
} // namespace messagecenter
} // namespace

ComponentTableSource::Components ZQBiddingMessageTableViewSource::registerComponents()
{
    return {{messagecenter::component, messagecenter::stem}};
}

std::optional<QVariantMap> ZQBiddingMessageTableViewSource::getLatestMessage(qint64 kind)
{
    const auto history = ZQBiddingSettingManager::sharedManager()->messageHistory();
    const std::optional<QVariantList> messages = history ? history->getMessageHistory(kind) : std::nullopt;
    if (!messages || messages->isEmpty()) return std::nullopt;
    return messages->first().toMap();
}

std::shared_ptr<ZQBiddingMessageModel> ZQBiddingMessageTableViewSource::fillMessageModel(qint64 kind,
                                                                                         const QString &messageIcon) const
{
    auto model = std::dynamic_pointer_cast<ZQBiddingMessageModel>(detailModelWithName(messagecenter::component));
    if (!model) return nullptr;
    if (const auto latest = getLatestMessage(kind)) {
        model->setDetail(latest->value(QStringLiteral("message")).toString());
        model->setTime(ZQFormateDateTools::formateDateWithTimeString(latest->value(QStringLiteral("time")).toString()));
    } else {
        model->setDetail(kind == ZQPushTypeSystem ? messagecenter::openNotices : messagecenter::noMessage);
        model->setTime(QString());
    }
    model->setImage(OVCommonTools::imageNamed(messageIcon));
    for (const messagecenter::Kind &k : messagecenter::kinds)
        if (k.kind == kind) model->setType(k.name);
    model->setBadgeCount(QString::number(MessageCounters::unreadCount(kind)));
    return model;
}

void ZQBiddingMessageTableViewSource::getModelArray()
{
    ModelList rows;
    for (const messagecenter::Kind &k : messagecenter::kinds)
        if (auto row = fillMessageModel(k.kind, QLatin1String(k.icon))) rows.append(row);
    setModelArray({rows});
}

double ZQBiddingMessageTableViewSource::heightForRow(kit::TableView *, const kit::IndexPath &) { return kRowHeight; }
