#pragma once

#include "foundation/tools/ZQBaseModel.h"

#include <QString>
#include <QVariantMap>

// One stored message: its kind (101 grab result, 102 contact reminder, 103 system notice) and
// its content dictionary ("time", "message", and "success"/"orderId"/"url" by kind), which the
// message history keeps unchanged.
class ZQMessageModel : public ZQBaseModel {
public:
    qint64 messageType() const { return messageType_; }
    void setMessageType(qint64 type) { messageType_ = type; }
    QVariantMap contentDic() const { return contentDic_; }
    void setContentDic(const QVariantMap &dic) { contentDic_ = dic; }

    // The stored text for a payload's "detail"; null when the detail is no dictionary or the
    // kind or status has no text.
    QString messageDetailStringWithType(qint64 type, const QVariant &messageDetail) const;
    // The one-line summary of an order by its "displayType" (values joined by two blanks);
    // null for anything but a dictionary or an unknown category.
    static QString messageInfoToString(const QVariant &info);
    // A value as it appears inside a message text: texts as they are, numbers in decimal,
    // nothing for a missing or null value.
    static QString textOf(const QVariant &value);

private:
    qint64 messageType_ = 0;
    QVariantMap contentDic_;
};
