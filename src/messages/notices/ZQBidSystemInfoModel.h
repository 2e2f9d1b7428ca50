#pragma once

#include "foundation/tools/ZQBaseModel.h"

#include <QString>

// One system notice: its id, kind ("sysType": 1 activity message, 2 system notice), title,
// content, publication time text and link (empty for a text notice). Filled from the notice's
// dictionary by setDic() (nulls become "暂无数据").
class ZQBidSystemInfoModel : public ZQBaseModel {
public:
    void update() override;

    QString systemNoticeId() const { return systemNoticeId_; }
    QString title() const { return title_; }
    QString content() const { return content_; }
    QString time() const { return time_; }
    QString sysType() const { return sysType_; }
    QString url() const { return url_; }
    // The kind as the list and the detail pages name it: "活动消息", "系统通知" or empty.
    QString kindText() const;

private:
    QString systemNoticeId_;
    QString title_;
    QString content_;
    QString time_;
    QString sysType_;
    QString url_;
};
