#pragma once

#include "foundation/tools/ZQBaseModel.h"

#include <QString>

// One consumption record: what was charged ("title"), when ("costTime") and how much ("cost").
// Filled from the record's dictionary by setDic() (nulls become "暂无数据").
class ZQBidConsumeRecordModel : public ZQBaseModel {
public:
    void update() override;

    QString title() const { return title_; }
    QString costTime() const { return costTime_; }
    QString costCount() const { return costCount_; }

private:
    QString title_;
    QString costTime_;
    QString costCount_;
};
