/*
 * Builds the rows of a stored-message list from the message history of one kind. storedMessages()
 * reads that kind's messages, and getModelArray() turns each one into the detail model that the
 * subclass's componentOf() names. rowMessages_ records the stored message behind each row in the
 * same order, so messageAt() can map a row back to its message. clearModelArray() empties both the
 * rows and the kind's stored history.
 */
#include "messages/local/LocalMessageTableViewSource.h"

#include "messages/local/ZQMessageSkipDetailModel.h"
#include "messages/time/ZQFormateDateTools.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "kit/core/Values.h"

namespace {
namespace localmessages {
// A stored field as text: numbers in their shortest form, nothing for absent or null.
QString text(const QVariant &value)
{
    return kit::isAbsent(value) || kit::isNull(value) ? QString() : kit::describe(value);
}
} // namespace localmessages
} // namespace

QVariantList LocalMessageTableViewSource::storedMessages() const
{
    const auto history = ZQBiddingSettingManager::sharedManager()->messageHistory();
    // With no history, or a history that holds nothing for the kind (an empty optional), the
    // result is an empty list.
    return history ? history->getMessageHistory(kind()).value_or(QVariantList()) : QVariantList();
}

void LocalMessageTableViewSource::getModelArray()
{
    ModelList rows;
    // The list is emptied first so that rows and rowMessages_ are rebuilt together and stay index
    // for index.
    rowMessages_.clear();
    for (const QVariant &stored : storedMessages()) {
        const QVariantMap message = stored.toMap();
        // A message is skipped if its component gives no model or gives a model that is not a
        // plain message model; it then enters neither list, which keeps row N pointing at its own
        // stored message.
        const auto model = std::dynamic_pointer_cast<ZQMessagePlainModel>(detailModelWithName(componentOf(message)));
        if (!model) continue;
        model->setTime(ZQFormateDateTools::formateDateWithTimeString(localmessages::text(message.value(QStringLiteral("time")))));
        model->setContent(localmessages::text(message.value(QStringLiteral("message"))));
        // Only link rows get the fixed link title and an order id; a message without "orderId"
        // gets an empty detail, so its link does nothing when tapped.
        if (const auto link = std::dynamic_pointer_cast<ZQMessageSkipDetailModel>(model)) {
            link->setLinkName(QString::fromUtf8(kLinkName));
            link->setDetailInfo(localmessages::text(message.value(QStringLiteral("orderId"))));
        }
        rows.append(model);
        rowMessages_.append(message);
    }
    // All rows go into a single section.
    setModelArray({rows});
}

void LocalMessageTableViewSource::clearModelArray()
{
    ZQBaseStaticTableViewSource::clearModelArray();
    rowMessages_.clear();
    // The rows are cleared before the stored history of the kind is removed.
    if (const auto history = ZQBiddingSettingManager::sharedManager()->messageHistory()) history->removeMessageHistory(kind());
}

QVariantMap LocalMessageTableViewSource::messageAt(int row) const
{
    return row >= 0 && row < rowMessages_.size() ? rowMessages_.at(row) : QVariantMap();
}
