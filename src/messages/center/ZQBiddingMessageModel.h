#pragma once

#include "foundation/tools/ZQBaseModel.h"
#include "kit/ui/views/Image.h"

#include <QString>

// One row of the message center: a message kind with its icon, its name, the text and time of
// its newest stored message and its unread count. The table source fills the fields; the model
// reads no dictionary.
class ZQBiddingMessageModel : public ZQBaseModel {
public:
    kit::Image image() const { return image_; }
    void setImage(const kit::Image &image) { image_ = image; }
    // The kind's name.
    QString type() const { return type_; }
    void setType(const QString &type) { type_ = type; }
    QString detail() const { return detail_; }
    void setDetail(const QString &detail) { detail_ = detail; }
    // Null when the kind holds no message.
    QString time() const { return time_; }
    void setTime(const QString &time) { time_ = time; }
    // The unread count as a decimal text.
    QString badgeCount() const { return badgeCount_; }
    void setBadgeCount(const QString &count) { badgeCount_ = count; }

private:
    kit::Image image_;
    QString type_;
    QString detail_;
    QString time_;
    QString badgeCount_;
};
