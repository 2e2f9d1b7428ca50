#pragma once

#include "messages/local/ZQMessagePlainModel.h"

// A stored message with a link to what it concerns: the link's title and what it opens (an
// order id).
class ZQMessageSkipDetailModel : public ZQMessagePlainModel {
public:
    QString linkName() const { return linkName_; }
    void setLinkName(const QString &name) { linkName_ = name; }
    QString detailInfo() const { return detailInfo_; }
    void setDetailInfo(const QString &info) { detailInfo_ = info; }

private:
    QString linkName_;
    QString detailInfo_;
};
