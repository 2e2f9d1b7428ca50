#pragma once

#include "foundation/tools/ZQBaseModel.h"

#include <QString>

// One reason a merchant may give for a return: its id, sent back with the application, and its
// name, the button's title. The application page fills it from the return information.
class ZQBidCancelReasonModelItem : public ZQBaseModel {
public:
    QString cancelReasonId() const { return cancelReasonId_; }
    void setCancelReasonId(const QString &id) { cancelReasonId_ = id; }
    QString contentText() const { return contentText_; }
    void setContentText(const QString &text) { contentText_ = text; }

private:
    QString cancelReasonId_;
    QString contentText_;
};
