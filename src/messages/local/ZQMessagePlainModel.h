#pragma once

#include "foundation/tools/ZQBaseModel.h"

#include <QString>

// A stored message as a plain row: its time text and its text. The list source fills the
// fields; the model reads no dictionary.
class ZQMessagePlainModel : public ZQBaseModel {
public:
    QString time() const { return time_; }
    void setTime(const QString &time) { time_ = time; }
    QString content() const { return content_; }
    void setContent(const QString &content) { content_ = content; }

private:
    QString time_;
    QString content_;
};
