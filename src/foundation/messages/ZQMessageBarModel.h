#pragma once

#include "foundation/tools/ZQBaseModel.h"

#include <QString>
#include <QVariantMap>

// The kind of a remote notification ("extMap"."type"); 104 is made locally for a lost network.
enum ZQPushType : qint64 {
    ZQPushTypeNewBid = 100,
    ZQPushTypeDetain = 101,
    ZQPushTypeCountDown = 102,
    ZQPushTypeSystem = 103,
    ZQPushTypeNetwork = 104,
};

// The banner bit of a message; a page shows a banner when the bit is set in its mask.
enum ZQMessageContentType : qint64 {
    ZQMessageContentCountDown = 1,
    ZQMessageContentNewBid = 2,
    ZQMessageContentDetain = 4,
    ZQMessageContentSystem = 8,
    ZQMessageContentNetwork = 16,
};

// What the in-page banner shows: the push type, its banner bit, the text and the payload's
// "detail" for the page that a tap opens. Posted as the object of "MessageBarShow"/"Hide".
//
//   auto bar = kit::make<ZQMessageBarModel>();
//   bar->setPushType(type);
//   bar->setContent(bar->transforPushMessageInfoWithType(type, detail));
class ZQMessageBarModel : public ZQBaseModel {
public:
    qint64 pushType() const { return pushType_; }
    // Stores the type and, for 100 to 104, its banner bit; other types leave the bit as it was.
    void setPushType(qint64 type);
    qint64 contentType() const { return contentType_; }
    QString content() const { return content_; }
    void setContent(const QString &content) { content_ = content; }
    QVariantMap info() const { return info_; }
    void setInfo(const QVariantMap &info) { info_ = info; }

    // The banner text for a payload's "detail"; null when the detail is no dictionary or the
    // type or status has no text. Does not change the model.
    QString transforPushMessageInfoWithType(qint64 type, const QVariant &messageDetail) const;

private:
    qint64 pushType_ = 0;
    qint64 contentType_ = 0;
    QString content_;
    QVariantMap info_;
};
